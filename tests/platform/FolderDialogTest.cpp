// The folder chooser as a user answers it: a name typed into it that does
// not exist yet is made and taken; one that cannot be made is said in the
// caller's words and nothing is chosen.
#include "FolderChooserAnswer.h"

#include "afx/folderdialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FolderChooserTest, TypedNamesAreMadeAndTakenOrSaidToBeImpossible)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_TRUE(QDir(base.path()).mkdir(QStringLiteral("old")));
    QFile plain(base.filePath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    struct Case {
        const char* typed;
        bool chosen;
    };
    for (const Case c :
         {Case{"new folder", true}, Case{"a/b", true}, Case{"old", true}, Case{"plain.txt/sub", false}}) {
        const QString path = base.filePath(QString::fromUtf8(c.typed));
        FolderChooserAnswer answer(base.path(), QString::fromUtf8(c.typed));
        CString folder = "unchanged";
        const BOOL ok = AfxBrowseForFolder(nullptr, "Folder for the results", folder, "%s: 无法创建文件夹。");
        EXPECT_TRUE(answer.Typed()) << c.typed;
        EXPECT_TRUE(answer.ChooseEnabled()) << c.typed;
        EXPECT_EQ(ok != FALSE, c.chosen) << c.typed;
        if (c.chosen) {
            EXPECT_EQ(folder.str(), path.toStdString()) << c.typed;
            EXPECT_TRUE(QFileInfo(path).isDir()) << c.typed;
            EXPECT_EQ(answer.Message().toStdString(), "") << c.typed;
        } else {
            EXPECT_EQ(folder.str(), "unchanged") << c.typed;
            EXPECT_FALSE(QFileInfo::exists(path)) << c.typed;
            EXPECT_EQ(answer.Message().toStdString(), path.toStdString() + ": 无法创建文件夹。") << c.typed;
        }
    }
}

} // namespace
