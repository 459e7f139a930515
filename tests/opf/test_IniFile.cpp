/*
 * Exercises TIniFile against real files in a temporary folder. A test either lets the object
 * create wex.ini or puts exact bytes there first, then compares what the object reads back and the
 * literal text left on disk. Writes reach the file at once unless HoldWrites was called, which is
 * why the text can be checked between calls without closing the object. A path inside a folder
 * that does not exist plays the file that cannot be written.
 */
#include "opf/IniFile.h"

#include "opf/AppError.h"

#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IniFile : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("wex.ini")); }
    // ASSERT_TRUE returns from this helper alone, so after a failed open the calling test goes on
    // and fails at its own checks. The file is closed when f leaves scope, before a TIniFile reads
    // it.
    void writeFile(const QByteArray& text)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString fileText() const
    {
        QFile f(path());
        // A file that cannot be opened gives a null string, so the caller sees a text mismatch,
        // not an error.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Declared per fixture object, and gtest makes a new one for each test, so no test meets the
    // wex.ini of another. The folder is removed with it.
    QTemporaryDir dir;
};

TEST_F(IniFile, SectionNamesWithBackslashesRoundTripThroughTheFile)
{
    const QString section = QStringLiteral("MARI\\TFBaseEditBODlgWnd\\TFVahetusWnd");
    {
        // The writer goes out of scope before the second object is made, so the values checked
        // below have to come from disk.
        TIniFile ini(path());
        ini.WriteInteger(section, QStringLiteral("Width"), 640);
        ini.WriteString(QStringLiteral("Jüri\\TFBOListDlgWnd"), QStringLiteral("Nimi"), QStringLiteral("Õun ja pirn"));
    }
    TIniFile again(path());
    EXPECT_EQ(again.ReadInteger(section, QStringLiteral("Width"), 0), 640);
    // Section and key are asked for in another letter case than they were written; the ü and Õ
    // also show that the text encoding survives the trip.
    EXPECT_EQ(again.ReadString(QStringLiteral("jüri\\tfbolistdlgwnd"), QStringLiteral("NIMI"), {}),
              QStringLiteral("Õun ja pirn"));
    EXPECT_TRUE(fileText().contains(QStringLiteral("[MARI\\TFBaseEditBODlgWnd\\TFVahetusWnd]\nWidth=640")));
}

TEST_F(IniFile, ReadsAsWindowsProfileFilesDo)
{
    // Blanks around a key and its value are dropped, while the quotes keep the inner blanks of
    // Quoted and are themselves removed.
    writeFile("; the login dialog\r\n"
              "[Login]\r\n"
              "  User = DOROROZO  \r\n"
              "Quoted=\"  spaced  \"\r\n"
              "Hex=$1F\r\n"
              "Hex2=0x10\r\n"
              "Bad=12abc\r\n"
              "\r\n"
              "[Other]\r\n"
              "User=other\r\n");
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("login"), QStringLiteral("user"), {}), QStringLiteral("DOROROZO"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Login"), QStringLiteral("Quoted"), {}), QStringLiteral("  spaced  "));
    // $1F is 1 * 16 + 15 = 31; the 0x form below is accepted as well.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Login"), QStringLiteral("Hex"), 0), 31);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Login"), QStringLiteral("Hex2"), 0), 16);
    // A value that is a number only at its start gives the default 7, not 12.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Login"), QStringLiteral("Bad"), 7), 7);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Login"), QStringLiteral("Missing"), 5), 5);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Nowhere"), QStringLiteral("User"), QStringLiteral("x")), QStringLiteral("x"));
    // Keys come in file order and in the file's own spelling, whatever case the section is asked
    // in.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("LOGIN")),
              (QStringList{QStringLiteral("User"), QStringLiteral("Quoted"), QStringLiteral("Hex"), QStringLiteral("Hex2"),
                           QStringLiteral("Bad")}));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("other")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Other"), QStringLiteral("Hex")));
}

TEST_F(IniFile, WritesChangeOnlyTheirLineAndKeepTheRest)
{
    writeFile("; kept comment\n[A]\nx=1\n\n[B]\ny=2\n");
    TIniFile ini(path());
    ini.WriteInteger(QStringLiteral("a"), QStringLiteral("X"), 5);  // existing key: replaced in place
    ini.WriteInteger(QStringLiteral("A"), QStringLiteral("z"), 6);  // new key: at the end of its section
    ini.WriteBool(QStringLiteral("C"), QStringLiteral("on"), true); // new section: at the end of the file
    // The replaced line takes the caller's spelling (x=1 becomes X=5) but the header stays [A].
    // The new key goes before the blank line that ends its section, and a new section gets a blank
    // line in front.
    EXPECT_EQ(fileText(), QStringLiteral("; kept comment\n[A]\nX=5\nz=6\n\n[B]\ny=2\n\n[C]\non=1\n"));

    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("x"));
    ini.EraseSection(QStringLiteral("b"));
    // Erasing [B] takes its blank line along, so a single one remains between the sections.
    EXPECT_EQ(fileText(), QStringLiteral("; kept comment\n[A]\nz=6\n\n[C]\non=1\n"));
    EXPECT_TRUE(TIniFile(path()).ReadBool(QStringLiteral("C"), QStringLiteral("ON"), false));
}

TEST_F(IniFile, HeldWritesReachTheFileInOneUpdate)
{
    writeFile("[A]\nx=1\n");
    TIniFile ini(path());
    ini.HoldWrites();
    ini.WriteInteger(QStringLiteral("A"), QStringLiteral("x"), 2);
    ini.WriteString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("kaks"));
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("x"));
    EXPECT_EQ(fileText(), QStringLiteral("[A]\nx=1\n"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("x")));  // the object reads its own writes
    ini.UpdateFile();
    // The value 2 leaves no trace because the later delete wins, and the emptied section keeps its
    // header.
    EXPECT_EQ(fileText(), QStringLiteral("[A]\n\n[B]\ny=kaks\n"));

    // Nothing written since: the file is left alone, even one that cannot be written.
    TIniFile missing(dir.filePath(QStringLiteral("none/wex.ini")));
    missing.HoldWrites();
    EXPECT_NO_THROW(missing.UpdateFile());
    // The held write raises nothing; the missing folder shows first in UpdateFile.
    missing.WriteInteger(QStringLiteral("S"), QStringLiteral("Top"), 1);
    EXPECT_THROW(missing.UpdateFile(), EAppError);
}

TEST_F(IniFile, AMissingFileReadsDefaultsAndAnUnwritableOneRefusesWithAMessage)
{
    TIniFile missing(dir.filePath(QStringLiteral("none/wex.ini")));
    EXPECT_EQ(missing.ReadInteger(QStringLiteral("S"), QStringLiteral("Top"), 12), 12);
    try {
        // Without HoldWrites the same write fails right here.
        missing.WriteInteger(QStringLiteral("S"), QStringLiteral("Top"), 1);
        FAIL() << "the write into a missing folder went through";
    } catch (const EAppError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Ini-faili"))) << e.message().toStdString();
    }
}

}  // namespace
