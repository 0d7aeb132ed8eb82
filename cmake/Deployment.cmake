# What ties a build to one installation of the service; see src/base/Deployment.h.
set(QM_SERVICE_ORIGIN "https://quillmoor.invalid" CACHE STRING "Scheme and host of the service")
set(QM_APP_KEY "quillmoor-demo-key" CACHE STRING "The 18-character signing key shared with the service")

set_property(SOURCE src/base/Deployment.cpp PROPERTY COMPILE_DEFINITIONS
    QM_SERVICE_ORIGIN="${QM_SERVICE_ORIGIN}" QM_APP_KEY="${QM_APP_KEY}")
