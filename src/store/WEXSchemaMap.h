#pragma once
// The map of the database: every stored business-object type with its type GUID, class, table and column
// map, in the order the three application mappers register them. A type is registered once its class
// exists (classBinding finds it).

#include "opf/BOProperty.h"

#include <QUuid>

#include <vector>

enum class WEXMapper { Register, Graafik, Systeem };
// Tree: the balanced-tree identity cache; ShiftKinds: an array of 14 slots (IDs 0..13); None: no caching
// (command objects).
enum class CacheKind { Tree, ShiftKinds, None };

struct SchemaEntry {
    WEXMapper mapper;
    const char* className;
    bool extension;      // type GUID family 10 (system types) rather than 00
    quint8 number;       // type number, the GUID's last byte
    const char* table;
    const char* columnMap;
    CacheKind cache;

    QUuid type() const { return boTypeGuid(extension, number); }
};

// All types, in registration order.
const std::vector<SchemaEntry>& wexSchemaMap();
// The entry of a class name (nullptr when none).
const SchemaEntry* findSchemaEntry(const QString& className);
// The class that implements a map entry, or nullptr while it is not part of the program yet.
const BOClassInfo* classBinding(const SchemaEntry& entry);
