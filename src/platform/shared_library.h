#pragma once
// Opening the program's own shared libraries at run time.
#include <QByteArray>
#include <QString>

// dlopen (RTLD_NOW | RTLD_LOCAL) of name as the loader searches for it; a
// bare name that is not found is also looked for beside the program, where
// the build and an installation put it, in case the loader's search did not
// include the program's own folder (as under a sanitizer's interceptor).
// Returns the handle and, if opened is given, the file name tried last;
// null when neither worked (dlerror() then tells why).
void* OpenSharedLibrary(const QString& name, QByteArray* opened = nullptr);
