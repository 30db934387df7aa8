#pragma once
#include <QByteArray>

// http:// and https:// addresses, in any letter case of the scheme.
bool IsStreamAddress(const QByteArray& name);
