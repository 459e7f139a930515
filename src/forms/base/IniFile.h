#pragma once
// The program's ini file with the rules of Windows profile files: sections and keys compared without
// regard to case, section names that may hold backslashes (so QSettings does not fit), values trimmed,
// other lines kept as they were. Every write goes to the file at once, unless the writes are held for
// one UpdateFile at the end.

#include <QString>
#include <QStringList>

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);

    QString FileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Decimal or "0x"/"$" hexadecimal; def when the text is no integer.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // The keys of the section in file order.
    QStringList ReadSection(const QString& section) const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // Holds the writes from now on until UpdateFile, so that a run of writes rewrites the file once.
    void HoldWrites() { m_held = true; }
    // Writes the file when a write changed it since; EAppError when it cannot be written.
    void UpdateFile();

private:
    struct Place {
        int header = -1;  // line of "[section]", -1 when absent
        int end = -1;     // first line after the section
    };
    Place find(const QString& section) const;
    void changed();

    QString m_fileName;
    QStringList m_lines;
    bool m_held = false;
    bool m_dirty = false;
};
