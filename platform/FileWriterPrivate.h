#pragma once
// Internals of the file writer shared by its source files; not part of the platform's interface.
#include <QByteArray>
#include <QFileDevice>

#include <sys/types.h>

namespace lumarest::filewriter {

// The folder part of a native path: "." for a bare name, "/" for a file at the root.
QByteArray folderOf(const QByteArray& path);

// The permission bits (as chmod takes them) that Qt's permissions stand for.
mode_t modeOf(QFileDevice::Permissions permissions);

} // namespace lumarest::filewriter
