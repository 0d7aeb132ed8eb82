#pragma once

// Everything that a screen's source file usually needs. Include it from .cpp files only.

#include "data/player/Player.h"
#include "services/screen/Requests.h"
#include "services/screen/Usage.h"
#include "ui/screen/Buttons.h"
#include "ui/screen/Dialogs.h"
#include "ui/screen/Lists.h"
#include "ui/screen/Motions.h"
#include "ui/screen/Opening.h"
#include "ui/screen/Pictures.h"
#include "ui/screen/ScreenSpace.h"
#include "ui/screen/Texts.h"
