#pragma once
#include <QString>
#include <QStringList>

// The command line's switches: "-print" and "-openfile", letters in any case.

// The codes ExecuteSwitchAction acts on.
enum SwitchAction { SwitchPrint = 100, SwitchOpenFile = 200 };

// Whether some argument, the first included, is "-" followed by the name (without regard to case).
// "/name" and "--name" are not the switch.
bool FindCmdLineSwitch(const QStringList& arguments, const QString& name);

// 100 runs the Print command, 200 the open dialog; any other code does nothing.
void ExecuteSwitchAction(int code);
