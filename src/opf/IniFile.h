#pragma once
// Ini text with the rules of Windows profile files: sections and keys compared without regard to case (the
// first match counts), section names that may hold backslashes (so QSettings does not fit), values trimmed,
// "0" false, other lines kept as they were. TIniDocument holds the text in memory (a report package's
// setup.ini, a parameter file, a user's saved settings); TIniFile is the program's ini file, every write going
// to the file at once unless the writes are held for one UpdateFile at the end.

#include <QString>
#include <QStringList>

class TIniDocument {
public:
    TIniDocument() = default;
    explicit TIniDocument(const QString& text) { SetText(text); }
    virtual ~TIniDocument() = default;
    TIniDocument(const TIniDocument&) = default;
    TIniDocument& operator=(const TIniDocument&) = default;

    // Replaces the whole document; CR LF, LF and a leading byte-order mark are all read.
    void SetText(const QString& text);
    // The lines joined by CR LF, with a closing CR LF (empty for an empty document).
    QString GetText() const;

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Decimal or "0x"/"$" hexadecimal; def when the text is no integer.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // The section names in file order.
    QStringList ReadSections() const;
    // The keys of the section in file order.
    QStringList ReadSection(const QString& section) const;
    // The section's "key=value" lines in file order, as written (trimmed); comments and blank lines left out.
    QStringList ReadSectionValues(const QString& section) const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

protected:
    // A value wrapped in matching quotes is given without them (the profile functions do; an in-memory
    // document keeps them, so that a quoted list such as "a,b",c reads whole).
    void SetDequote(bool value) { m_dequote = value; }
    // Every write ends here.
    virtual void Changed() {}
    QStringList& lines() { return m_lines; }

private:
    struct Place {
        int header = -1;  // line of "[section]", -1 when absent
        int end = -1;     // first line after the section
    };
    Place find(const QString& section) const;

    QStringList m_lines;
    bool m_dequote = false;
};

class TIniFile : public TIniDocument {
public:
    explicit TIniFile(const QString& fileName);

    QString FileName() const { return m_fileName; }

    // Holds the writes from now on until UpdateFile, so that a run of writes rewrites the file once.
    void HoldWrites() { m_held = true; }
    // Writes the file when a write changed it since; EAppError when it cannot be written.
    void UpdateFile();

protected:
    void Changed() override;

private:
    QString m_fileName;
    bool m_held = false;
    bool m_dirty = false;
};
