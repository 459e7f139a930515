#pragma once
// The indirect objects of the PDF file: their numbering in the cross-reference table, the information
// dictionary, the catalog, the page tree with its pages and content streams, and the procedure set. Each
// object is built as one string and written in one piece.

#include "opf/AppError.h"
#include "reports/pdf/PDFTypes.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <span>
#include <vector>

class QIODevice;
class TBasePDFReport;
class TPDFPageContent;

// Writes the bytes in one piece; a failing write raises EAppError with the device's error.
void WritePDFBytes(QIODevice& stream, const QByteArray& bytes);
// The error of a failed write on the device.
EAppError PDFWriteError(const QIODevice& stream);

// One indirect object of the file; numbered when registered with the report's cross-reference table.
class TBasePDFObject {
public:
    explicit TBasePDFObject(TBasePDFReport& report) : m_report(report) {}
    virtual ~TBasePDFObject() = default;
    TBasePDFObject(const TBasePDFObject&) = delete;
    TBasePDFObject& operator=(const TBasePDFObject&) = delete;

    TBasePDFReport& Report() const { return m_report; }
    // 0 until registered.
    qint32 ObjNumber() const { return m_objNumber; }
    qint32 FileOffset() const { return m_fileOffset; }
    // Whether the object went into the file (an empty content stream never does).
    bool Written() const { return m_written; }

    // Writes the whole object: its head, SaveObjectData and "endobj". The base registers the object first
    // when it has no number yet, so the information dictionary and the catalog take the last numbers.
    virtual void SaveToStream(QIODevice& stream);

protected:
    // The object's body as written between its head and "endobj"; empty in the base.
    virtual QByteArray SaveObjectData() const { return {}; }

    void Register();
    // "n 0 obj\r\n".
    QByteArray Head() const;
    // Notes the object's offset and writes its text.
    void Write(QIODevice& stream, const QByteArray& text);

private:
    TBasePDFReport& m_report;
    qint32 m_objNumber = 0;
    qint32 m_fileOffset = 0;
    bool m_written = false;
};

// Object numbers and file offsets; numbers run from 1 without gaps in order of registration.
class TPDFxrefTable {
public:
    // Gives the object the next number and returns it.
    qint32 AddObject(TBasePDFObject* object);
    // The trailer's /Size: the registered objects and object 0.
    qint32 GetCount() const { return static_cast<qint32>(m_entries.size()) + 1; }
    qint32 XRefOffset() const { return m_xrefOffset; }
    // Writes the table; an object that was never written is listed as free.
    void SaveToStream(QIODevice& stream);

private:
    std::vector<TBasePDFObject*> m_entries;
    qint32 m_xrefOffset = 0;
};

// The document information: creation date, producer and the four texts the report engine fills.
class TPDFInfoObject : public TBasePDFObject {
public:
    using TBasePDFObject::TBasePDFObject;

    QString Creator;
    QString Keywords;
    QString Author;
    QString Title;

protected:
    QByteArray SaveObjectData() const override;
};

class TPDFCatalogObject : public TBasePDFObject {
public:
    using TBasePDFObject::TBasePDFObject;

protected:
    QByteArray SaveObjectData() const override;
};

// The procedure set every page inherits.
class TPDFProcSets : public TBasePDFObject {
public:
    explicit TPDFProcSets(TBasePDFReport& report);

protected:
    QByteArray SaveObjectData() const override;
};

// The growing operator text of one page.
class TPDFPageContent : public TBasePDFObject {
public:
    explicit TPDFPageContent(TBasePDFReport& report);

    QByteArray Data;

protected:
    // Unfiltered, without a line break after the data (each operator ends with one).
    QByteArray SaveObjectData() const override;
};

class TPDFPagesObject;

// One page and the operations that fill its content (positions in whole points, origin lower left).
class TPDFPageObject : public TBasePDFObject {
public:
    TPDFPageObject(TBasePDFReport& report, TPDFPagesObject& parent);
    ~TPDFPageObject() override;

    TPDFPagesObject& Parent() const { return m_parent; }
    TPDFPageContent& Content() const { return *m_content; }
    bool InTextMode() const { return m_inTextMode; }

    // Raw operator text for what the writer has no operation for (lines, rectangles, colours, painting).
    void AddToContent(const QByteArray& text);

    // "/F1 8 Tf": the resource of the font, made on first use. The measuring font stays as it was.
    void SetFont(TPDFFontFamily family, bool bold, bool italic, qint32 size);
    // SetFont and the report's measuring font together, so that aligned texts measure in the font they show.
    void UseFont(TPDFFontFamily family, bool bold, bool italic, qint32 size);

    // What follows is cut at the rectangle until EndClip ("q x y w h re W n" ... "Q"); outside text objects.
    void BeginClip(qint32 x, qint32 y, qint32 width, qint32 height);
    void EndClip();

    void BeginTextObject();
    void EndTextObject();
    void SetCaretPos(qint32 x, qint32 y, qint32 leading);
    // Text turned by whole degrees counter-clockwise around (x, y).
    void SetTextMatrix(qint32 angle, qint32 x, qint32 y, qint32 leading);
    void ShowText(const QString& text);
    // x and y move the line start relative to the current line start.
    void ShowText(qint32 x, qint32 y, const QString& text);
    void ShowTextOnNextLine(const QString& text);

    // Place a text at (x, y) or in a box of the given width from x, measured in the report's measuring
    // font. curX and curY hold the current line start and move with it.
    void ShowTextLeftAligned(qint32& curX, qint32& curY, qint32 x, qint32 y, const QString& text);
    void ShowTextCenterAligned(qint32& curX, qint32& curY, qint32 x, qint32 y, qint32 width, const QString& text);
    void ShowTextRightAligned(qint32& curX, qint32& curY, qint32 x, qint32 y, qint32 width, const QString& text);
    // A text at a place, for several shown at once.
    struct TPlacedText {
        qint32 x = 0;
        qint32 y = 0;
        const QString* text = nullptr;
    };
    // The texts in turn as ShowTextLeftAligned shows each, the same bytes in one write: a table's column of them.
    void ShowTextsLeftAligned(qint32& curX, qint32& curY, std::span<const TPlacedText> texts);

    // A closed circle path of four Bezier segments from the top, clockwise; the caller paints it.
    void Circle(qint32 x, qint32 y, qint32 radius);

    // The page, then its content stream when that is not empty.
    void SaveToStream(QIODevice& stream) override;

private:
    void ShowTextMoved(qint32& curX, qint32& curY, qint32 dx, qint32 dy, const QString& text);

    TPDFPagesObject& m_parent;
    std::unique_ptr<TPDFPageContent> m_content;
    bool m_inTextMode = false;
    int m_clipDepth = 0;
};

// The page tree root: the pages in order, and the resources every page inherits.
class TPDFPagesObject : public TBasePDFObject {
public:
    explicit TPDFPagesObject(TBasePDFReport& report);
    ~TPDFPagesObject() override;

    TPDFPageObject& AddPage();
    int GetCount() const { return static_cast<int>(m_kids.size()); }
    TPDFPageObject& GetPage(int index) const { return *m_kids.at(index); }

    // The root, then every page with its content.
    void SaveToStream(QIODevice& stream) override;

private:
    std::vector<std::unique_ptr<TPDFPageObject>> m_kids;
};
