#pragma once
// SQL WHERE fragments for list filters; callers never concatenate SQL values by hand.

#include "opf/AppError.h"
#include "opf/BOBase.h"

class IBOList;

enum TFilterExpressionKind : quint8 { fekEqual, fekStarting, fekContaining, fekLike };

class IOPFFilterBuilder : public virtual RefCounted {
    WEX_INTERFACE(IOPFFilterBuilder, "{A9C54311-956F-4494-BF7A-E07E98AC1209}")
public:
    virtual QString Expand(const QString& base, const QString& field, const QString& value, TFilterExpressionKind kind) = 0;
    virtual QString Expression(const QString& field, const QString& value, TFilterExpressionKind kind) = 0;
    virtual QString Between(const QString& field, const QString& low, const QString& high) = 0;
    virtual QString BoolExp(const QString& field, bool value) = 0;
    virtual QString InDateRange(const QString& startField, const QString& endField, TDateTime from, TDateTime to) = 0;
    virtual QString InDateTimeRange(const QString& startField, const QString& endField, TDateTime from, TDateTime to) = 0;
    virtual QString InList(const QString& field, IBOList* list) = 0;
    virtual QString EqualStrings(const QString& field, const QString& value, bool caseSensitive = false) = 0;
    virtual QString StartingWith(const QString& field, const QString& value, bool caseSensitive = false) = 0;
    virtual QString SameBO(const QString& field, IBOBase* bo) = 0;
    virtual QString SameFloat(const QString& field, double x) = 0;
    virtual QString BOIDToStr(TBOID id) = 0;
    virtual QString BOIDToStr(IBOBase* bo) = 0;
    virtual QString DateToStr(TDateTime d) = 0;
    virtual QString StringToStr(const QString& s) = 0;
    // Case-insensitive equality of a register name, in the form the names' indexes are built on, so that
    // a name check reads an index rather than the whole table.
    virtual QString EqualNames(const QString& field, const QString& value) = 0;
};

// Portable SQL: booleans are conditions, case-insensitive comparison is the server's UPPER() on both sides.
class TOPFBaseFilterBuilder : public virtual IOPFFilterBuilder {
public:
    QString Expand(const QString& base, const QString& field, const QString& value, TFilterExpressionKind kind) override;
    QString Expression(const QString& field, const QString& value, TFilterExpressionKind kind) override;
    QString Between(const QString& field, const QString& low, const QString& high) override;
    QString BoolExp(const QString& field, bool value) override;
    // Rows whose validity period startField..endField (endField NULL = open) meets from..to; EmptyDate
    // is an open bound; the same name for both fields means one date column.
    QString InDateRange(const QString& startField, const QString& endField, TDateTime from, TDateTime to) override;
    QString InDateTimeRange(const QString& startField, const QString& endField, TDateTime from, TDateTime to) override;
    // Empty text for an empty (or no) list: callers must not join it with "AND".
    QString InList(const QString& field, IBOList* list) override;
    QString EqualStrings(const QString& field, const QString& value, bool caseSensitive = false) override;
    QString StartingWith(const QString& field, const QString& value, bool caseSensitive = false) override;
    QString SameBO(const QString& field, IBOBase* bo) override;
    QString SameFloat(const QString& field, double x) override;
    QString BOIDToStr(TBOID id) override;
    QString BOIDToStr(IBOBase* bo) override;
    QString DateToStr(TDateTime d) override;
    QString StringToStr(const QString& s) override;
    // EqualStrings without regard to case.
    QString EqualNames(const QString& field, const QString& value) override;
    virtual QString BooleanToStr(bool value);
};

// The builder the data manager installs: booleans are 'T'/'F' columns, and case-insensitive comparisons
// upper-case both sides in UTF8 on the server, so that every WIN1252 letter meets its other case.
class TOPFFireBirdFilterBuilder : public TOPFBaseFilterBuilder {
public:
    // Register names are at most this long (the Nimi columns); the names' indexes cast to this length.
    static constexpr int NameLength = 100;
    // "(UPPER(CAST(<field> AS VARCHAR(100) CHARACTER SET UTF8)) = UPPER(_UTF8 '<value>'))": folded on the
    // server in UTF8 on both sides, as "IX_<register>_UNimi" holds the names.
    QString EqualNames(const QString& field, const QString& value) override;
    QString BoolExp(const QString& field, bool value) override;
    QString EqualStrings(const QString& field, const QString& value, bool caseSensitive = false) override;
    QString StartingWith(const QString& field, const QString& value, bool caseSensitive = false) override;
};

class EFilterBuilderError : public EAppError {
public:
    explicit EFilterBuilderError(const QString& message) : EAppError(message) {}
};
