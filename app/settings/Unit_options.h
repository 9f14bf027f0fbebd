#pragma once
#include <QString>

// The settings store: named values under HKEY_LOCAL_MACHINE "software\Lumarest\Notepad Engine".
// Every access opens the key, acts and closes it again, so another running editor's change is
// seen at the next read. A missing or unreadable value reads as the empty text, 0 or false;
// a write that fails is ignored.

enum SettingKind { SettingString = 100, SettingInteger = 200, SettingBool = 300 };

int ReadIntSetting(const QString& name);
bool ReadBoolSetting(const QString& name);
QString ReadStringSetting(const QString& name);

void WriteIntSetting(const QString& name, int value);
void WriteBoolSetting(const QString& name, bool value);
void WriteStringSetting(const QString& name, const QString& value);

// Fills the out value of the given kind; any other kind reads nothing.
void ReadSetting(const QString& name, int kind, QString& stringValue, int& intValue, bool& boolValue);
// Writes a value of the given kind (a boolean as 0 or 1); any other kind writes nothing.
void WriteSetting(const QString& name, int kind, const QString& stringValue, int intValue, bool boolValue);
