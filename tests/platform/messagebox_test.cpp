// The message boxes of the platform layer on the offscreen platform: the face their texts are
// drawn in.

#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

// Runs check on the modal message box once it is shown, then presses its OK button.
void whenShown(const std::function<void(QMessageBox &)> &check, bool &seen)
{
    QTimer::singleShot(0, [check, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        check(*box);
        box->button(QMessageBox::Ok)->click();
    });
}

// The box's text is drawn wholly in the windows' face: digits and Latin letters too.
void expectWindowsFace(QMessageBox &box)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), box.text());
    const std::string face = platform::uiFontFamily().toStdString();
    EXPECT_EQ(QFontInfo(box.font()).family().toStdString(), face);
    EXPECT_EQ(QFontInfo(label->font()).family().toStdString(), face);
    for (QAbstractButton *button : box.buttons())
        EXPECT_EQ(QFontInfo(button->font()).family().toStdString(), face)
            << button->text().toStdString();
    EXPECT_EQ(label->font().pointSizeF(), QApplication::font().pointSizeF()) << "the size stays";
}

TEST(MessageBox, TheResolutionAndErrorMessagesAreInTheWindowsFace)
{
    const std::pair<QString, std::function<void()>> shows[] = {
        {QStringLiteral("画面の解像度を 800 X 600 以上に設定して下さい。  "),
         [] {
             EXPECT_EQ(platform::showMessage("画面の解像度を 800 X 600 以上に設定して下さい。  ",
                                             "メッセージ", platform::MessageButtons::Ok),
                       platform::MessageResult::Ok);
         }},
        {QStringLiteral("Integer overflow"), [] { platform::reportError("Integer overflow"); }},
    };
    for (const auto &[text, show] : shows) {
        bool seen = false;
        whenShown(
            [&text](QMessageBox &box) {
                EXPECT_EQ(box.text(), text);
                expectWindowsFace(box);
            },
            seen);
        show();
        EXPECT_TRUE(seen) << text.toStdString();
    }
}

} // namespace
