#include "store/FBBOManagerWEX.h"

#include "opf/BOCache.h"

TFBBOManagerWEX::TFBBOManagerWEX(IOPFInternalService* dataManager, WEXMapper which)
    : TOPFBaseFBBOManager(dataManager), m_which(which)
{
}

void TFBBOManagerWEX::RegisterSupportedBOs(IBOTypeMap* typeMap)
{
    for (const SchemaEntry& entry : wexSchemaMap()) {
        if (entry.mapper != m_which)
            continue;
        const BOClassInfo* cls = classBinding(entry);
        if (!cls)
            continue;
        std::unique_ptr<TBOOPFInfo> info =
            CreateBOInfo(*cls, QString::fromLatin1(entry.table), QString::fromLatin1(entry.columnMap));
        switch (entry.cache) {
        case CacheKind::Tree: break;
        case CacheKind::ShiftKinds: info->cache = std::make_unique<TArrBOCache>(14); break;
        case CacheKind::None: info->cache = std::make_unique<TNOPBOCache>(); break;
        }
        typeMap->RegisterBOOPFInfo(entry.type(), std::move(info));
    }
}
