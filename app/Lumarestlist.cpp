/*
 * The lines live in a StringList that the list creates and deletes itself; every key and value is
 * split out of its line on each call, so no cached copy has to be kept in step.
 */
#include "Lumarestlist.h"

#include <stdexcept>

TLumarestList::TLumarestList() : Items(new lumarest::StringList) {}

TLumarestList::~TLumarestList() {
    delete Items;
}

bool TLumarestList::LoadFromFile(const QString& path) {
    return Items->loadFromFile(path);
}

bool TLumarestList::SaveToFile(const QString& path) const {
    return Items->saveToFile(path);
}

void TLumarestList::AddItem(const QString& key, const QString& value) {
    Items->append(key + ":" + value);
}

// A line with no colon has an empty key, so IndexOfKey("") can match it; "a:b:c" gives the key
// "a".
QString TLumarestList::KeyOf(const QString& line) {
    const auto colon = line.indexOf(':');
    return colon < 0 ? QString() : line.left(colon);
}

int TLumarestList::IndexOfKey(const QString& key) const {
    for (int i = 0; i < Items->size(); ++i)
        if (KeyOf(Items->at(i)) == key) return i;
    return -1;
}

void TLumarestList::checkIndex(int index) const {
    if (index < 0 || index >= Items->size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

QString TLumarestList::ValueAt(int index) const {
    checkIndex(index);
    const QString& line = Items->at(index);
    const auto colon = line.indexOf(':');
    // A line without a colon is all value; "a:b:c" gives "b:c", since only the first colon splits.
    return colon < 0 ? line : line.mid(colon + 1);
}

QString TLumarestList::ValueOfKey(const QString& key) const {
    // A missing key makes IndexOfKey return -1, which checkIndex turns into std::out_of_range.
    return ValueAt(IndexOfKey(key));
}

void TLumarestList::SetValueAt(int index, const QString& value) {
    checkIndex(index);
    (*Items)[index] = KeyOf(Items->at(index)) + ":" + value;
}

void TLumarestList::DeleteItem(int index) {
    checkIndex(index);
    Items->removeAt(index);
}

QString TLumarestList::GetKeys() const {
    QString keys;
    for (const auto& line : *Items) keys += KeyOf(line) + "\r\n";
    return keys;
}
