#pragma once

namespace qm {

/// Hands the lower folders what they need of the later ones. Called at launch, before the first scene.
void wireFolders();

}  // namespace qm
