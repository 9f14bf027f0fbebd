/*
 * Stores named settings under one key of the local-machine registry root, opening the key for each
 * call and closing it again. ReadSetting and WriteSetting choose by kind between text, integer and
 * boolean, with a boolean kept as the integer 0 or 1. The typed wrappers pass unused values for
 * the other two kinds and, on reading, return only the one field that was filled. A key that
 * cannot be opened makes a read give the empty text, 0 or false, and makes a write do nothing.
 */
#include "settings/Unit_options.h"

#include "platform/Registry.h"

namespace {
const char* const kSettingsKey = "software\\Lumarest\\Notepad Engine";
} // namespace

void ReadSetting(const QString& name, int kind, QString& stringValue, int& intValue, bool& boolValue) {
    lumarest::Registry registry(lumarest::RootKey::LocalMachine);
    const bool open = registry.openKey(kSettingsKey, true);
    switch (kind) {
    case SettingString:
        // A failed open still overwrites the out value, so the caller never gets back what it
        // passed in.
        stringValue = open ? registry.readString(name).value_or(QString()) : QString();
        break;
    case SettingInteger:
        intValue = open ? registry.readInteger(name).value_or(0) : 0;
        break;
    case SettingBool:
        // The && skips the read when the key did not open, and any nonzero stored integer counts
        // as true, so a stored 5 reads as true.
        boolValue = open && registry.readInteger(name).value_or(0) != 0;
        break;
    // A kind outside the three leaves all three out values as the caller passed them.
    default:
        break;
    }
    registry.closeKey();
}

void WriteSetting(const QString& name, int kind, const QString& stringValue, int intValue, bool boolValue) {
    lumarest::Registry registry(lumarest::RootKey::LocalMachine);
    if (!registry.openKey(kSettingsKey, true)) return; // no right to the key: the change is lost quietly
    switch (kind) {
    case SettingString:
        registry.writeString(name, stringValue);
        break;
    case SettingInteger:
        registry.writeInteger(name, intValue);
        break;
    case SettingBool:
        // This matches the nonzero test in ReadSetting, so a written true always reads back as
        // true.
        registry.writeInteger(name, boolValue ? 1 : 0);
        break;
    default:
        break;
    }
    registry.closeKey();
}

namespace {
// ReadSetting fills only the out value of the kind asked for; the typed readers take theirs.
struct SettingValues {
    QString text;
    int number = 0;
    bool flag = false;
};

// Starts from the empty text, 0 and false; ReadSetting then overwrites only the field of the
// requested kind.
SettingValues readSettingAs(const QString& name, int kind) {
    SettingValues values;
    ReadSetting(name, kind, values.text, values.number, values.flag);
    return values;
}
} // namespace

int ReadIntSetting(const QString& name) {
    return readSettingAs(name, SettingInteger).number;
}

bool ReadBoolSetting(const QString& name) {
    return readSettingAs(name, SettingBool).flag;
}

QString ReadStringSetting(const QString& name) {
    return readSettingAs(name, SettingString).text;
}

void WriteIntSetting(const QString& name, int value) {
    // The text and flag are ignored for this kind and are passed only to fill the parameter list.
    WriteSetting(name, SettingInteger, QString(), value, false);
}

void WriteBoolSetting(const QString& name, bool value) {
    WriteSetting(name, SettingBool, QString(), 0, value);
}

void WriteStringSetting(const QString& name, const QString& value) {
    WriteSetting(name, SettingString, value, 0, false);
}
