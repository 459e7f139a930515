#include "exchange/sources/XlsxWorkbook.h"

#include "exchange/ImportTextFile.h"
#include "exchange/sources/MomentText.h"
#include "exchange/sources/SourceErrors.h"
#include "exchange/sources/SpreadsheetDates.h"
#include "exchange/sources/TableBudget.h"
#include "opf/AppError.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QTime>
#include <QXmlStreamReader>

#include <expat.h>
#include <zip.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace sources {

namespace {

constexpr int MaxColumns = 16384;
constexpr int MaxRows = 1048576;

int columnOfRef(QStringView ref)
{
    int col = 0;
    int i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        const QChar c = ref[i].toUpper();
        if (c < u'A' || c > u'Z')
            return -1;
        col = col * 26 + (c.unicode() - 'A' + 1);
        if (col > MaxColumns)
            return -1;
    }
    return i == 0 ? -1 : col;
}

QString joinPath(const QString& base, const QString& target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    QStringList parts = base.split(u'/', Qt::SkipEmptyParts);
    for (const QString& p : target.split(u'/', Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (p != QLatin1String("."))
            parts << p;
    }
    return parts.join(u'/');
}

// A cell's number. Plain decimals (what writers put in <v>) are read directly; anything else as QString reads it.
double numberOf(QStringView text, bool* ok)
{
    char plain[64];
    const qsizetype n = text.size();
    bool simple = n > 0 && n < qsizetype(sizeof plain);
    for (qsizetype i = 0; simple && i < n; ++i) {
        const char16_t c = text[i].unicode();
        simple = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'e' || c == u'E' || (c == u'+' && i > 0);
        plain[i] = char(c);
    }
    if (simple) {
        double v = 0;
        const auto [end, error] = std::from_chars(plain, plain + n, v);
        if (error == std::errc() && end == plain + n) {
            *ok = true;
            return v;
        }
    }
    return text.toDouble(ok);
}

// A part of the workbook through expat, which reads large parts several times faster than Qt's reader. A
// reader takes the elements as its Qt twin in Data does; whatever expat cannot take as Qt's reader would (an
// XML fault) makes it decline, and the Qt twin reads the part again and names the fault. A document type is
// no spreadsheet program's and its entities could blow a small part up to gigabytes: it is refused before any
// entity is read (doctype()). A limit or a cancel (EReadStopped) is passed on at once.
class ExpatReader {
public:
    virtual ~ExpatReader() = default;

    // Takes each piece of a part in turn, until it answers false.
    using Take = std::function<bool(const char* piece, qsizetype size)>;
    // Gives the part's pieces to a Take.
    using Pieces = std::function<void(const Take&)>;

    // The part as it comes, piece by piece, so that a part of hundreds of megabytes is never held whole. False
    // when the reader declined, expat found a fault or the part has a document type.
    bool read(const Pieces& pieces)
    {
        // Namespaces are taken as Qt's reader takes them: an undeclared prefix is a fault, names are local.
        const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreateNS(nullptr, Separator),
                                                                                  &XML_ParserFree);
        m_parser = parser.get();
        if (!m_parser)
            return false;
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &ExpatReader::start, &ExpatReader::end);
        XML_SetCharacterDataHandler(m_parser, &ExpatReader::text);
        XML_SetStartDoctypeDeclHandler(m_parser, &ExpatReader::doctype);
        bool read = true;
        pieces([&](const char* piece, qsizetype size) {
            read = read && size <= std::numeric_limits<int>::max()
                && XML_Parse(m_parser, piece, int(size), XML_FALSE) == XML_STATUS_OK;
            return read;
        });
        read = read && XML_Parse(m_parser, nullptr, 0, XML_TRUE) == XML_STATUS_OK;
        if (m_stopped)
            std::rethrow_exception(m_stopped);
        return read && !m_declined && !m_doctype;
    }
    bool doctype() const { return m_doctype; }

protected:
    virtual void onStart(const char* name, const XML_Char** atts) = 0;
    virtual void onEnd(const char* name) = 0;
    virtual void onText(const XML_Char* s, int len) = 0;

    static bool is(const char* name, const char* wanted) { return std::strcmp(name, wanted) == 0; }

    // An attribute without a prefix; null when the element has none.
    static const XML_Char* attribute(const XML_Char** atts, const char* name)
    {
        for (int i = 0; atts[i]; i += 2)
            if (is(atts[i], name))
                return atts[i + 1];
        return nullptr;
    }

    void decline()
    {
        m_declined = true;
        XML_StopParser(m_parser, XML_FALSE);
    }

private:
    static constexpr XML_Char Separator = '\x01';

    // The element's name without its namespace.
    static const char* local(const XML_Char* name)
    {
        const char* sep = std::strrchr(name, Separator);
        return sep ? sep + 1 : name;
    }

    static void doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        auto* me = static_cast<ExpatReader*>(self);
        me->m_doctype = true;
        XML_StopParser(me->m_parser, XML_FALSE);
    }

    // Nothing may be thrown through expat: a stop is kept for read() to throw, anything else a reader throws
    // makes it decline.
    template <class Call>
    void guarded(const Call& call)
    {
        try {
            call();
        } catch (const EReadStopped&) {
            m_stopped = std::current_exception();
            XML_StopParser(m_parser, XML_FALSE);
        } catch (...) {
            decline();
        }
    }

    static void start(void* self, const XML_Char* name, const XML_Char** atts)
    {
        auto* me = static_cast<ExpatReader*>(self);
        me->guarded([&] { me->onStart(local(name), atts); });
    }

    static void end(void* self, const XML_Char* name)
    {
        auto* me = static_cast<ExpatReader*>(self);
        me->guarded([&] { me->onEnd(local(name)); });
    }

    static void text(void* self, const XML_Char* s, int len) { static_cast<ExpatReader*>(self)->onText(s, len); }

    XML_Parser m_parser = nullptr;
    bool m_declined = false;
    bool m_doctype = false;
    std::exception_ptr m_stopped;
};

// The workbook's shared strings in one text and the ends of each: millions of them (empty ones among them)
// take four bytes each, not a string's own.
class SharedStrings {
public:
    void add(const QString& text, TableBudget& budget)
    {
        budget.count();
        budget.bytes(qint64(text.size()) * qint64(sizeof(QChar)));
        m_chars += text;
        m_ends.push_back(quint32(m_chars.size()));
    }
    qsizetype size() const { return qsizetype(m_ends.size()); }
    QString at(qsizetype i) const
    {
        const quint32 start = i == 0 ? 0 : m_ends[size_t(i - 1)];
        return m_chars.mid(start, m_ends[size_t(i)] - start);
    }
    void clear()
    {
        m_chars.clear();
        m_ends.clear();
    }

private:
    QString m_chars;
    std::vector<quint32> m_ends;
};

// The shared strings as Data::readStrings takes them: each si's texts outside phonetic runs, a t with whatever
// it holds.
class ExpatStrings : public ExpatReader {
public:
    ExpatStrings(SharedStrings& strings, TableBudget& budget) : m_strings(strings), m_budget(budget) {}

private:
    void onStart(const char* name, const XML_Char**) override
    {
        if (m_inText > 0) {
            ++m_inText;
        } else if (is(name, "si")) {
            m_inItem = true;
            m_current.clear();
        } else if (is(name, "rPh")) {
            ++m_phonetic;
        } else if (is(name, "t") && m_inItem && m_phonetic == 0) {
            m_inText = 1;
            m_text.clear();
        }
    }

    void onEnd(const char* name) override
    {
        if (m_inText > 0) {
            if (--m_inText == 0)
                m_current += QString::fromUtf8(m_text);
        } else if (is(name, "si")) {
            m_strings.add(m_current, m_budget);
            m_inItem = false;
        } else if (is(name, "rPh")) {
            --m_phonetic;
        }
    }

    void onText(const XML_Char* s, int len) override
    {
        if (m_inText > 0)
            m_text.append(s, len);
    }

    SharedStrings& m_strings;
    TableBudget& m_budget;
    QString m_current;
    std::string m_text;
    bool m_inItem = false;
    int m_phonetic = 0;
    int m_inText = 0;  // the depth inside a t that is read
};

}  // namespace

// The cells of a sheet as they are read, row by row; the budget is the workbook's after its shared strings.
struct SheetCells {
    SheetCells(const TableBudget& strings, const std::function<bool()>& cancelled) : budget(strings), cancel(cancelled) {}
    QMap<int, QMap<int, QVariant>> cells;
    TableBudget budget;
    CancelCheck cancel;
    int row = 0;
    int col = 0;
};

struct XlsxWorkbook::Data {
    explicit Data(const QString& f) : file(f), stringsBudget(f) {}
    QString file;
    QByteArray bytes;
    zip_t* zip = nullptr;
    QStringList sheetNames;
    QStringList sheetPaths;
    SharedStrings strings;
    // The shared strings' count and characters, which every sheet's cells add to.
    TableBudget stringsBudget;
    QList<CellMoment> styles;  // by cell style index
    bool date1904 = false;
    bool qtReaderOnly = false;
    std::function<bool()> cancelled;

    [[noreturn]] void fail(const QString& reason) const { throwCannotRead(file, reason); }

    [[noreturn]] void refuseDoctype(const QString& part) const
    {
        fail(QStringLiteral("osas \"%1\" on dokumenditüübi kirjeldus (DOCTYPE), mida tabelarvutusprogrammid ei "
                            "kirjuta; sellist töövihikut ei loeta.")
                 .arg(part));
    }

    // The next token of a part read by Qt's reader; a document type is refused before its entities are read.
    QXmlStreamReader::TokenType next(QXmlStreamReader& xml, const QString& part) const
    {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD)
            refuseDoctype(part);
        return token;
    }

    // Qt's reader's fault in the part, said in Estonian with its place.
    void check(const QXmlStreamReader& xml, const QString& part) const
    {
        if (!xml.hasError())
            return;
        QString what;
        switch (xml.error()) {
        case QXmlStreamReader::PrematureEndOfDocumentError: what = QStringLiteral("XML lõpeb poolelt"); break;
        case QXmlStreamReader::UnexpectedElementError: what = QStringLiteral("XML-is on ootamatu element"); break;
        default: what = QStringLiteral("XML ei ole korrektne"); break;
        }
        fail(QStringLiteral("osa \"%1\" on vigane: %2 (rida %3, veerg %4).")
                 .arg(part, what)
                 .arg(xml.lineNumber())
                 .arg(xml.columnNumber()));
    }

    // The entry's bytes; empty when there is no such entry and it is optional.
    QByteArray entry(const QString& name, bool required) const
    {
        QByteArray out;
        eachPiece(name, required, [&out](const char* piece, qsizetype size) {
            out.append(piece, size);
            return true;
        });
        return out;
    }

    // The entry's bytes in pieces as they are unpacked, until take answers false; nothing when there is no such
    // entry and it is optional. An entry over the import size, or one whose bytes are not what the archive says,
    // is refused.
    void eachPiece(const QString& name, bool required, const ExpatReader::Take& take) const
    {
        const QByteArray utf8 = name.toUtf8();
        const zip_int64_t index = zip_name_locate(zip, utf8.constData(), ZIP_FL_NOCASE);
        if (index < 0) {
            if (required)
                fail(QStringLiteral("töövihikus puudub %1.").arg(name));
            return;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            fail(QStringLiteral("%1 on vigane.").arg(name));
        if (st.size > zip_uint64_t(importtext::MaxImportSize))
            throw EAppError(importtext::tooLargeMessage(file));
        zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(index), 0);
        if (!f)
            fail(QStringLiteral("%1 ei ole terve.").arg(name));
        // Read in pieces: the stated size is the archive's word, not an allocation.
        std::vector<char> piece(65536);
        qint64 read = 0;
        bool broken = false;
        bool taken = true;
        try {
            while (taken) {
                const zip_int64_t n = zip_fread(f, piece.data(), piece.size());
                if (n < 0)
                    broken = true;
                if (n <= 0)
                    break;
                read += n;
                if (zip_uint64_t(read) > st.size || read > importtext::MaxImportSize) {
                    broken = true;
                    break;
                }
                taken = take(piece.data(), qsizetype(n));
            }
        } catch (...) {
            zip_fclose(f);
            throw;
        }
        // Closed whatever the read gave (a short entry must not leave its inflater open).
        const bool closed = zip_fclose(f) == 0;
        if (broken || (taken && read != qint64(st.size)) || !closed)
            fail(QStringLiteral("%1 ei ole terve.").arg(name));
    }

    void readWorkbook()
    {
        QString workbook = QStringLiteral("xl/workbook.xml");
        if (const QByteArray rels = entry(QStringLiteral("_rels/.rels"), false); !rels.isEmpty()) {
            QXmlStreamReader xml(rels);
            while (!xml.atEnd()) {
                if (next(xml, QStringLiteral("_rels/.rels")) == QXmlStreamReader::StartElement
                    && xml.name() == QLatin1String("Relationship")
                    && xml.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument")))
                    workbook = joinPath(QString(), xml.attributes().value(QLatin1String("Target")).toString());
            }
        }
        const int slash = int(workbook.lastIndexOf(u'/'));
        const QString folder = slash < 0 ? QString() : workbook.left(slash);
        QHash<QString, QString> targets;
        {
            const QString relsName = (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/")
                + workbook.mid(slash + 1) + QStringLiteral(".rels");
            QXmlStreamReader xml(entry(relsName, true));
            while (!xml.atEnd()) {
                if (next(xml, relsName) == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship"))
                    targets.insert(xml.attributes().value(QLatin1String("Id")).toString(),
                                   joinPath(folder, xml.attributes().value(QLatin1String("Target")).toString()));
            }
            check(xml, relsName);
        }
        QString stylesPath;
        QString stringsPath;
        for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
            if (it.value().endsWith(QLatin1String("styles.xml"), Qt::CaseInsensitive))
                stylesPath = it.value();
            else if (it.value().endsWith(QLatin1String("sharedStrings.xml"), Qt::CaseInsensitive))
                stringsPath = it.value();
        }
        QXmlStreamReader xml(entry(workbook, true));
        while (!xml.atEnd()) {
            if (next(xml, workbook) != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("workbookPr")) {
                const auto v = xml.attributes().value(QLatin1String("date1904"));
                date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (xml.name() == QLatin1String("sheet")) {
                QString id;
                for (const QXmlStreamAttribute& a : xml.attributes())
                    if (a.name() == QLatin1String("id"))
                        id = a.value().toString();
                const QString path = targets.value(id);
                if (path.isEmpty())
                    fail(QStringLiteral("lehe \"%1\" asukoht puudub.").arg(xml.attributes().value(QLatin1String("name"))));
                sheetNames << xml.attributes().value(QLatin1String("name")).toString() + u'$';
                sheetPaths << path;
            }
        }
        check(xml, workbook);
        if (!stringsPath.isEmpty())
            readStrings(stringsPath);
        if (!stylesPath.isEmpty())
            readStyles(entry(stylesPath, false), stylesPath);
    }

    void readStrings(const QString& name)
    {
        if (!qtReaderOnly) {
            ExpatStrings reader(strings, stringsBudget);
            if (reader.read([&](const ExpatReader::Take& take) { eachPiece(name, false, take); }))
                return;
            if (reader.doctype())
                refuseDoctype(name);
        }
        strings.clear();
        stringsBudget = TableBudget(file);
        QXmlStreamReader xml(entry(name, false));
        QString current;
        bool inItem = false;
        int phonetic = 0;
        while (!xml.atEnd()) {
            switch (next(xml, name)) {
            case QXmlStreamReader::StartElement:
                if (xml.name() == QLatin1String("si")) {
                    inItem = true;
                    current.clear();
                } else if (xml.name() == QLatin1String("rPh")) {
                    ++phonetic;
                } else if (xml.name() == QLatin1String("t") && inItem && phonetic == 0) {
                    current += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                }
                break;
            case QXmlStreamReader::EndElement:
                if (xml.name() == QLatin1String("si")) {
                    strings.add(current, stringsBudget);
                    inItem = false;
                } else if (xml.name() == QLatin1String("rPh")) {
                    --phonetic;
                }
                break;
            default: break;
            }
        }
        check(xml, name);
    }

    void readStyles(const QByteArray& bytes, const QString& name)
    {
        QXmlStreamReader xml(bytes);
        QHash<int, CellMoment> custom;
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            const auto token = next(xml, name);
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
                inCellXfs = false;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("numFmt")) {
                custom.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                              momentOfFormat(xml.attributes().value(QLatin1String("formatCode")).toString()));
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                styles << (custom.contains(id) ? custom.value(id) : momentOfBuiltInFormat(id));
            }
        }
        check(xml, name);
    }

    // A row begins: its number from r, else the one after the last.
    void startRow(SheetCells& sheet, QStringView r) const
    {
        sheet.cancel();
        sheet.row = r.isEmpty() ? sheet.row + 1 : r.toInt();
        sheet.col = 0;
        if (sheet.row < 1 || sheet.row > MaxRows)
            fail(QStringLiteral("rea number %1 on vigane.").arg(r));
    }

    // A cell begins: its column from ref, else the one after the last.
    void startCell(SheetCells& sheet, QStringView ref) const
    {
        sheet.col = ref.isEmpty() ? sheet.col + 1 : columnOfRef(ref);
        if (sheet.col < 1 || sheet.col > MaxColumns || sheet.row < 1)
            fail(QStringLiteral("lahtri viide \"%1\" on vigane.").arg(ref));
    }

    // The cell read: its value by its type (t) and style (s) kept when it has one.
    void addCell(SheetCells& sheet, QStringView ref, QStringView type, int style, const QString& v,
                 const QString& inlineText, bool hasValue) const
    {
        QVariant value;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = v.trimmed().toInt(&ok);
            if (hasValue && (!ok || i < 0 || i >= strings.size()))
                fail(QStringLiteral("lahtri %1 tekst puudub.").arg(ref));
            if (hasValue)
                value = strings.at(i);
        } else if (type == QLatin1String("inlineStr")) {
            value = inlineText;
        } else if (type == QLatin1String("str")) {
            value = v;
        } else if (type == QLatin1String("b")) {
            if (hasValue)
                value = v.trimmed() == QLatin1String("1") || v.trimmed() == QLatin1String("true");
        } else if (type == QLatin1String("d")) {
            value = isoMoment(v.trimmed());
        } else if (type != QLatin1String("e") && hasValue) {
            value = number(v, style);
        }
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            return;
        sheet.budget.value(value);
        sheet.budget.count();
        sheet.cells[sheet.row][sheet.col] = value;
    }

    // The sheet's cells through Qt's reader, which names what is wrong with the XML.
    void readCells(const QByteArray& bytes, const QString& name, SheetCells& sheet) const
    {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            if (next(xml, name) != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("row")) {
                startRow(sheet, xml.attributes().value(QLatin1String("r")));
                continue;
            }
            if (xml.name() != QLatin1String("c"))
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            const auto ref = a.value(QLatin1String("r"));
            startCell(sheet, ref);
            const int style = a.hasAttribute(QLatin1String("s")) ? a.value(QLatin1String("s")).toInt() : -1;
            QString v;
            QString inlineText;
            bool hasValue = false;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("v")) {
                    v = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    while (xml.readNextStartElement()) {
                        if (xml.name() == QLatin1String("t")) {
                            inlineText += xml.readElementText();
                        } else if (xml.name() == QLatin1String("r")) {
                            while (xml.readNextStartElement())
                                xml.name() == QLatin1String("t") ? void(inlineText += xml.readElementText()) : xml.skipCurrentElement();
                        } else {
                            xml.skipCurrentElement();
                        }
                    }
                    hasValue = true;
                } else {
                    xml.skipCurrentElement();
                }
            }
            addCell(sheet, ref, a.value(QLatin1String("t")), style, v, inlineText, hasValue);
        }
        check(xml, name);
    }

    // A date cell (t="d"): its ISO 8601 text as wall-clock fields (a time zone's letter or offset, and parts of
    // a second, left aside), the date alone when it has no time; a text no moment is read from stays that text.
    static QVariant isoMoment(const QString& text)
    {
        QString t = text;
        if (t.endsWith(u'Z'))
            t.chop(1);
        if (const qsizetype dot = t.indexOf(u'.'); dot > 0 && t.indexOf(u':') >= 0)
            t.truncate(dot);
        static const MomentFormat withSeconds(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        static const MomentFormat withMinutes(QStringLiteral("yyyy-MM-ddTHH:mm"));
        for (const MomentFormat* f : {&withSeconds, &withMinutes})
            if (const QDateTime dt = f->dateTime(t); dt.isValid())
                return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
        if (const QDate d = isoDate().date(t); d.isValid())
            return d;
        if (const QTime tm = isoTime().time(t); tm.isValid())
            return tm;
        return text.isEmpty() ? QVariant() : QVariant(text);
    }

    // A number cell; one whose text is no number, or too large for one (NaN, 1e400), stays its text, which the
    // importer refuses by name rather than taking its field's default.
    QVariant number(const QString& text, int style) const
    {
        bool ok = false;
        const double v = numberOf(QStringView(text).trimmed(), &ok);
        if (!ok || !std::isfinite(v))
            return text.trimmed();
        const CellMoment m = style >= 0 && style < styles.size() ? styles[style] : CellMoment::None;
        if (const QVariant moment = dayNumberMoment(v, m, date1904); moment.isValid())
            return moment;
        if (v == std::floor(v) && std::fabs(v) < 9e15)
            return qint64(v);
        return v;
    }
};

namespace {

// The sheet's cells through expat. It takes the same elements in the same way as Data::readCells (row, c with
// its v, is, t and r; any other element skipped); a cell the workbook refuses makes it decline too, and Qt's
// reader reads the sheet again and says what is wrong.
class ExpatCells : public ExpatReader {
public:
    ExpatCells(const XlsxWorkbook::Data& d, SheetCells& sheet) : m_d(d), m_sheet(sheet) {}

private:
    void onText(const XML_Char* s, int len) override
    {
        if (m_inCell && !m_roles.empty() && (m_roles.back() == Role::Value || m_roles.back() == Role::Text))
            m_text.append(s, len);
    }

    // What an element inside a cell is to the cell.
    enum class Role : char { Value, Inline, Run, Text, Skipped };

    void onStart(const char* name, const XML_Char** atts) override
    {
        if (m_inCell) {
            const std::optional<Role> parent = m_roles.empty() ? std::nullopt : std::optional<Role>(m_roles.back());
            Role role = Role::Skipped;
            if (parent == Role::Value || parent == Role::Text) {
                // An element inside a value's text: Qt's reader calls that a fault.
                decline();
                return;
            }
            if (!parent)
                role = is(name, "v") ? Role::Value : is(name, "is") ? Role::Inline : Role::Skipped;
            else if (parent == Role::Inline)
                role = is(name, "t") ? Role::Text : is(name, "r") ? Role::Run : Role::Skipped;
            else if (parent == Role::Run)
                role = is(name, "t") ? Role::Text : Role::Skipped;
            if (role == Role::Value || role == Role::Text)
                m_text.clear();
            m_roles.push_back(role);
            return;
        }
        if (is(name, "row")) {
            m_d.startRow(m_sheet, QString::fromUtf8(attribute(atts, "r")));
            return;
        }
        if (!is(name, "c"))
            return;
        m_ref = QString::fromUtf8(attribute(atts, "r"));
        m_d.startCell(m_sheet, m_ref);
        m_type = QString::fromUtf8(attribute(atts, "t"));
        const XML_Char* style = attribute(atts, "s");
        m_style = style ? QString::fromUtf8(style).toInt() : -1;
        m_value.clear();
        m_inline.clear();
        m_hasValue = false;
        m_roles.clear();
        m_inCell = true;
    }

    void onEnd(const char*) override
    {
        if (!m_inCell)
            return;
        if (m_roles.empty()) {
            m_inCell = false;
            m_d.addCell(m_sheet, m_ref, m_type, m_style, m_value, m_inline, m_hasValue);
            return;
        }
        const Role role = m_roles.back();
        m_roles.pop_back();
        if (role == Role::Value) {
            m_value = QString::fromUtf8(m_text);
            m_hasValue = true;
        } else if (role == Role::Text) {
            m_inline += QString::fromUtf8(m_text);
        } else if (role == Role::Inline) {
            m_hasValue = true;
        }
    }

    const XlsxWorkbook::Data& m_d;
    SheetCells& m_sheet;
    bool m_inCell = false;
    std::vector<Role> m_roles;  // the open elements inside the cell
    std::string m_text;
    QString m_ref;
    QString m_type;
    int m_style = -1;
    QString m_value;
    QString m_inline;
    bool m_hasValue = false;
};

}  // namespace

XlsxWorkbook::XlsxWorkbook(const QByteArray& bytes, const QString& file, bool qtReaderOnly,
                           std::function<bool()> cancelled)
    : d(new Data(file))
{
    d->qtReaderOnly = qtReaderOnly;
    d->cancelled = std::move(cancelled);
    d->bytes = bytes;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(d->bytes.constData(), zip_uint64_t(d->bytes.size()), 0, &error);
    if (source) {
        d->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!d->zip)
            zip_source_free(source);
    }
    if (!d->zip) {
        zip_error_fini(&error);
        delete d;
        throwCannotRead(file, QStringLiteral("see ei ole terve .xlsx-töövihik (fail on katkine või poolik)."));
    }
    zip_error_fini(&error);
    try {
        d->readWorkbook();
    } catch (...) {
        zip_discard(d->zip);
        delete d;
        throw;
    }
}

XlsxWorkbook::~XlsxWorkbook()
{
    zip_discard(d->zip);
    delete d;
}

QStringList XlsxWorkbook::sheetNames() const
{
    return d->sheetNames;
}

SourceTable XlsxWorkbook::readSheet(const QString& tableName, bool firstRowNames) const
{
    int index = -1;
    for (int i = 0; i < d->sheetNames.size(); ++i)
        if (d->sheetNames[i].compare(tableName, Qt::CaseInsensitive) == 0
            || d->sheetNames[i].chopped(1).compare(tableName, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0)
        d->fail(QStringLiteral("lehte \"%1\" ei ole.").arg(tableName));

    const QString& part = d->sheetPaths[index];
    SheetCells sheet(d->stringsBudget, d->cancelled);
    bool read = false;
    if (!d->qtReaderOnly) {
        ExpatCells reader(*d, sheet);
        read = reader.read([&](const ExpatReader::Take& take) { d->eachPiece(part, true, take); });
        if (reader.doctype())
            d->refuseDoctype(part);
    }
    if (!read) {
        sheet = SheetCells(d->stringsBudget, d->cancelled);
        d->readCells(d->entry(part, true), part, sheet);
    }
    const QMap<int, QMap<int, QVariant>>& cells = sheet.cells;

    SourceTable table;
    table.name = d->sheetNames[index];
    if (cells.isEmpty())
        return table;
    int firstCol = MaxColumns;
    int lastCol = 1;
    for (const auto& r : cells) {
        firstCol = std::min(firstCol, r.firstKey());
        lastCol = std::max(lastCol, r.lastKey());
    }
    // The table is as wide as the widest row: one far cell widens every row.
    sheet.budget.cells(cells.size(), lastCol - firstCol + 1);
    auto it = cells.cbegin();
    QStringList names;
    if (firstRowNames) {
        for (int c = firstCol; c <= lastCol; ++c) {
            const QVariant v = it.value().value(c);
            names << (v.isNull() ? QString() : fitToKind(v, ColumnKind::Text).toString());
        }
        ++it;
    } else {
        for (int c = firstCol; c <= lastCol; ++c)
            names << QString();
    }
    QList<KindMerger> merged(lastCol - firstCol + 1);
    for (; it != cells.cend(); ++it) {
        // The sheet's own row number: the line a user finds in the workbook.
        table.lines << it.key();
        QVariantList out;
        out.reserve(lastCol - firstCol + 1);
        for (int c = firstCol; c <= lastCol; ++c) {
            const QVariant v = it.value().value(c);
            merged[c - firstCol].add(v);
            out << v;
        }
        table.rows << out;
    }
    names = uniqueColumnNames(names);
    for (int c = 0; c < names.size(); ++c)
        table.columns << SourceColumn{names[c], merged[c].kind()};
    for (QVariantList& r : table.rows)
        for (int c = 0; c < r.size(); ++c)
            r[c] = fitToKind(r[c], table.columns[c].kind);
    return table;
}

}  // namespace sources
