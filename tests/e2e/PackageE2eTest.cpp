// The Debian package as a user gets it: built by scripts/package, its fields and contents read
// with dpkg-deb, checked by lintian, and its installed tree (dpkg-deb -x into a temporary root)
// started under Xvfb from the home directory, where the key click is heard through SDL's disk
// audio driver.
#include "tests/e2e/CalcE2eFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <set>
#include <string>

namespace {

// The files a user gets, besides the documentation dpkg adds.
const char* const sInstalledFiles[] = {
    "./usr/bin/numilo",
    "./usr/bin/numilo-shelf",
    "./" NUMILO_PACKAGE_LIBDIR "/libnumilo_platform.so",
    "./" NUMILO_PACKAGE_LIBDIR "/libnumilo_platform_core.so",
    "./" NUMILO_PACKAGE_LIBDIR "/libnumilo_view.so",
    "./usr/share/applications/numilo.desktop",
    "./usr/share/applications/numilo-shelf.desktop",
    "./usr/share/doc/numilo/changelog.gz",
    "./usr/share/doc/numilo/copyright",
    "./usr/share/icons/hicolor/scalable/apps/numilo.svg",
    "./usr/share/icons/hicolor/16x16/apps/numilo.png",
    "./usr/share/icons/hicolor/32x32/apps/numilo.png",
    "./usr/share/icons/hicolor/48x48/apps/numilo.png",
    "./usr/share/icons/hicolor/64x64/apps/numilo.png",
    "./usr/share/icons/hicolor/128x128/apps/numilo.png",
    "./usr/share/icons/hicolor/256x256/apps/numilo.png",
    "./usr/share/lintian/overrides/numilo",
    "./usr/share/man/man1/numilo.1.gz",
    "./usr/share/man/man1/numilo-shelf.1.gz",
    "./usr/share/metainfo/org.numilo.Numilo.metainfo.xml",
    "./usr/share/numilo/add-ons/application/x-vnd.zentrel-numilo",
    "./usr/share/numilo/sounds/key.AIFF",
    "./usr/share/numilo/sounds/zimp.AIFF",
};

class PackageE2eTest : public CalcE2eTest {
protected:
	XvfbSession::Result Run(const char* program, const QStringList& arguments,
	                        int timeoutMs = 60000) const
	{
		return fSession->Run(QString::fromLatin1(program), arguments, {}, timeoutMs);
	}

	// Given a single field name, dpkg-deb prints the value without the name in front. Trimming
	// removes the final newline, so the result can be compared as a whole.
	std::string Field(const QString& package, const char* name) const
	{
		return Run("dpkg-deb", {QStringLiteral("-f"), package, QString::fromLatin1(name)})
		    .output.trimmed()
		    .toStdString();
	}
};

TEST_F(PackageE2eTest, InstalledTreePlaysItsSoundsStartedFromTheHome)
{
	fSession->SetVariable(QStringLiteral("PACKAGE_DIR"),
	                      QDir(fSession->Home()).filePath(QStringLiteral("package")));
	const auto built =
	    fSession->Run(QStringLiteral(NUMILO_SOURCE_DIR "/scripts/package"), {}, {}, 900000);
	ASSERT_EQ(built.exitCode, 0) << built.output.toStdString();
	const QString package = QString::fromLatin1(built.output).trimmed().split('\n').last();
	ASSERT_TRUE(QFile::exists(package)) << package.toStdString();

	EXPECT_EQ(Field(package, "Package"), "numilo");
	EXPECT_EQ(Field(package, "Version"), NUMILO_VERSION);
	EXPECT_EQ(Field(package, "Section"), "math");
	const std::string depends = Field(package, "Depends");
	for (const char* library : {"libqt6widgets6", "libsdl2-mixer-2.0-0", "libc6"})
		EXPECT_NE(depends.find(library), std::string::npos) << depends;
	EXPECT_EQ(Field(package, "Recommends"), "qt6-wayland");
	EXPECT_GT(Run("dpkg-deb", {QStringLiteral("-f"), package, QStringLiteral("Description")})
	              .output.count('\n'),
	          3)
	    << "no extended description";

	std::set<std::string> contents;
	for (const QByteArray& line :
	     Run("dpkg-deb", {QStringLiteral("-c"), package}).output.split('\n')) {
		const QList<QByteArray> columns = line.simplified().split(' ');
		if (columns.size() >= 6)
			contents.insert(columns[5].toStdString());
	}
	for (const char* file : sInstalledFiles)
		EXPECT_EQ(contents.count(file), 1u) << file;

	// No tag at all down to the informational ones; the program's own misspelt messages are
	// overridden, with the reason beside the override.
	const auto lintian =
	    Run("lintian", {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
	                    QStringLiteral("--display-info"), package});
	EXPECT_EQ(lintian.exitCode, 0) << lintian.output.toStdString();
	for (const char* kind : {"E: ", "W: ", "I: "})
		EXPECT_FALSE(lintian.output.startsWith(kind) ||
		             lintian.output.contains(QByteArray("\n") + kind))
		    << lintian.output.toStdString();

	const QString root = QDir(fSession->Home()).filePath(QStringLiteral("root"));
	ASSERT_EQ(Run("dpkg-deb", {QStringLiteral("-x"), package, root}).exitCode, 0);
	ExpectKeyClickHeard(root + QStringLiteral("/usr/bin/numilo"), fSession->Home());
}

} // namespace
