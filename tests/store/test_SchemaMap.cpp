/*
 * Checks the schema map against the class registry it binds to. Entries with a class binding
 * become the parameters of two tests: one looks up each mapped property in the bound class, the
 * other creates an object and compares its type and class with the entry. A separate plain test
 * covers the whole map, bound or not, for repeated types.
 */
#include "store/WEXSchemaMap.h"

#include "opf/BOBaseImp.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The properties a column map names: "<column>=<property>" items, ":" marking a property the mapper handles by
// hand, "*" a mapper without columns.
struct MappedProperty {
    QString column;
    QString property;
    bool byHand;
};

std::vector<MappedProperty> mappedProperties(const SchemaEntry& e)
{
    std::vector<MappedProperty> result;
    for (const QString& item : QString::fromLatin1(e.columnMap).split(u',')) {
        // "Nimi=:Name" gives column "Nimi", property "Name" and byHand true. Without "=" the index
        // is -1, and both parts become the whole item.
        const qsizetype eq = item.indexOf(u'=');
        QString prop = item.mid(eq + 1);
        const bool byHand = prop.startsWith(u':');
        if (byHand)
            prop.remove(0, 1);
        result.push_back({item.left(eq), prop, byHand});
    }
    return result;
}

std::vector<const SchemaEntry*> boundEntries()
{
    // The pointers lead into the map itself, so its entries must stay in place until the
    // parameterized tests have run.
    std::vector<const SchemaEntry*> result;
    for (const SchemaEntry& e : wexSchemaMap())
        if (classBinding(e))
            result.push_back(&e);
    return result;
}

class SchemaBinding : public ::testing::TestWithParam<const SchemaEntry*> {};

TEST_P(SchemaBinding, ClassPublishesEveryMappedProperty)
{
    const SchemaEntry& e = *GetParam();
    const BOClassInfo& cls = *classBinding(e);
    for (const MappedProperty& m : mappedProperties(e)) {
        SCOPED_TRACE(m.column.toStdString() + "=" + m.property.toStdString());
        // An empty map or a stray comma still splits into an empty item, which stops the test
        // here.
        ASSERT_EQ(m.column.isEmpty(), false);
        const PropInfo* p = cls.properties.find(m.property);
        ASSERT_NE(p, nullptr) << "not published by " << cls.name.toStdString();
        EXPECT_EQ(p->name, m.property);  // the map spells the name as the class does
        // The generic mapper fills plain columns through the setter; the key and hand-mapped ones are read only.
        if (!m.byHand && m.column != u'*') {
            EXPECT_FALSE(p->isReadOnly()) << "the loader cannot write it";
        }
    }
}

TEST_P(SchemaBinding, BoundClassReportsTheTypeOfItsEntry)
{
    const SchemaEntry& e = *GetParam();
    const BOClassInfo& cls = *classBinding(e);
    EXPECT_EQ(cls.name, QLatin1String(e.className));
    ASSERT_TRUE(cls.create) << "a mapped class must be creatable";
    const Ref<TBOBase> bo = cls.create();
    ASSERT_TRUE(bo);
    EXPECT_EQ(guidToString(bo->GetBOGUID()), guidToString(e.type()));
    EXPECT_EQ(&bo->BOClass(), &cls);
    // Compares addresses: the lookup by name must lead back to this very entry, not to an equal
    // one.
    EXPECT_EQ(findSchemaEntry(cls.name), &e);
}

INSTANTIATE_TEST_SUITE_P(Bound, SchemaBinding, ::testing::ValuesIn(boundEntries()),
                         [](const ::testing::TestParamInfo<const SchemaEntry*>& row) {
                             // Class names become test name suffixes, so they must be unique among
                             // bound entries and valid in a test name.
                             return std::string(row.param->className);
                         });

TEST(SchemaMap, TypesAreUniqueAndClassesAreBound)
{
    // With no bound entries the parameterized tests would have no cases to run.
    EXPECT_FALSE(boundEntries().empty());
    const auto& map = wexSchemaMap();
    for (size_t i = 0; i < map.size(); ++i)
        for (size_t j = i + 1; j < map.size(); ++j)
            EXPECT_NE(map[i].type(), map[j].type()) << map[i].className << " / " << map[j].className;
}

}  // namespace
