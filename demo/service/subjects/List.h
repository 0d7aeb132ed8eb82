// Every subject of the demo service: the function of its file that registers its handlers.
QM_SUBJECT(addAccounts)
QM_SUBJECT(addProfile)
QM_SUBJECT(addConfig)
QM_SUBJECT(addCourses)
QM_SUBJECT(addExercises)
QM_SUBJECT(addPacks)
