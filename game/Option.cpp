/*
 * The options dialog: its settings, records, help and version pages, laid out with fixed
 * geometries from optionlayout. The constructor builds the four tab pages, routes the store's
 * changed callback to showRecords, and then loads the store in FormCreate. The check boxes write
 * to the store when toggled, and showRecords blocks their signals while it copies the store back
 * into them. OK, Escape and closing all go through OkBtnClick, which passes the chosen category's
 * best score and names to handOver and accepts only if guarded returns true. eventFilter handles
 * hover and click on the two link labels of the version page.
 */
#include "Option.h"

#include "about.h"
#include "categories.h"
#include "optionlayout.h"
#include "radiogroup.h"

#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/jpeg.h"
#include "platform/jpeg_qt.h"
#include "platform/regional.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/window_hints.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in a file-scope function. It
// registers the dialog resources that the ":/" paths below read.
static void initDialogResources()
{
    Q_INIT_RESOURCE(dialog);
}

namespace zelmo {

namespace {

namespace L = optionlayout;

// Builds from the pointer and the size rather than relying on a terminating null, since a
// string_view need not have one.
QString qs(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Rect holds left, top, width and height, in that order.
void place(QWidget *w, const L::Rect &r)
{
    w->setGeometry(r.left, r.top, r.width, r.height);
}

QColor colour(L::Rgb rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// A label that sizes itself to its text, at a corner of its parent.
QLabel *autoLabel(const QString &text, L::Place at, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->move(at.left, at.top);
    label->adjustSize();
    return label;
}

QLabel *named(QLabel *label, const QString &name)
{
    label->setObjectName(name);
    return label;
}

// A caption wider than its fixed box is drawn condensed to the box's width rather than cut off
// at its edge (the face's "%" is wider than the 10 pixels of its column).
void condenseToFit(QLabel *label)
{
    QFont font = label->font();
    const int width = QFontMetrics(font).horizontalAdvance(label->text());
    if (width <= label->width())
        return;
    // Stretch is a percentage of QFont::Unstretched (100). For example, a 10-pixel box holding a
    // 13-pixel "%" gives 10 × 100 / 13 = 76, so the text is condensed to 76%.
    font.setStretch(label->width() * QFont::Unstretched / width);
    label->setFont(font);
}

// A panel framed by two 1-pixel lines: raised outside, sunken inside.
class BevelPanel : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    // Replaces the frame's own drawing. The outer rectangle is drawn light at the top and left,
    // and the rectangle one pixel inside it has the two colours swapped.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        bevel(p, rect(), light, dark);
        bevel(p, rect().adjusted(1, 1, -1, -1), dark, light);
    }

private:
    // Draws the top and left edges in one pen and the bottom and right edges in the other.
    static void bevel(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
    {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
};

// Items of one fixed height in the level list.
class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height)
    {}
    // Keeps the style's width and overrides only the height, so every level row is
    // L::LebelItemHeight tall.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

// The confirmation box used when askReset is not set. Any result other than Ok, including Cancel,
// leaves the records untouched in JyohouBtnClick.
QMessageBox::StandardButton askWithBox(QWidget *parent, const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    parent);
    platform::useUiFace(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Throws an Io error if the resource cannot be opened. In the constructor that error is caught by
// guarded, which leaves the version picture empty.
std::vector<std::uint8_t> resourceBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(platform::ErrorKind::Io,
                              "Cannot open resource " + path.toStdString());
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

} // namespace

// The order of steps matters. The resources are registered before the icon is loaded, the pages
// exist before the build functions fetch them by index, and the labels exist before
// m_store.changed can reach showRecords. FormCreate runs last and loads the stored values.
TOption_Form::TOption_Form(QWidget *parent) : QDialog(parent), m_store(platform::decimalSeparator())
{
    initDialogResources();
    setWindowTitle(QStringLiteral("ゼルモ団"));
    platform::makeButtonlessDialog(*this, QSize(L::ClientWidth, L::ClientHeight));
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    QPalette pal = palette();
    // Gives the dialog's background the button colour.
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setFont(platform::pixelFont(L::FormFont));

    OptionSheet = new QTabWidget(this);
    OptionSheet->setObjectName(QStringLiteral("OptionSheet"));
    place(OptionSheet, L::OptionSheet);
    OptionSheet->setFont(platform::pixelFont(L::SheetFont));
    // The order of this array fixes the tab indexes: widget(0) to widget(3) below, and index 1,
    // the records page, in OptionSheetChange.
    const std::array<std::pair<const char *, QString>, 4> pages{{
        {"Settei", QStringLiteral("設定")},
        {"Jyohou", QStringLiteral("情報")},
        {"Help", QStringLiteral("ヘルプ")},
        {"Version", QStringLiteral("バージョン")},
    }};
    for (const auto &[name, caption] : pages) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        OptionSheet->addTab(page, caption);
    }
    buildSettingsPage(OptionSheet->widget(0));
    buildRecordsPage(OptionSheet->widget(1));
    buildHelpPage(OptionSheet->widget(2));
    buildVersionPage(OptionSheet->widget(3));
    OptionSheet->setCurrentIndex(0);

    OkBtn = new QPushButton(QStringLiteral("O  K"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    JyohouBtn = new QPushButton(QStringLiteral("情報のリセット"), this);
    JyohouBtn->setObjectName(QStringLiteral("JyohouBtn"));
    for (QPushButton *button : {OkBtn, JyohouBtn}) {
        button->setFont(platform::pixelFont(L::ButtonFont));
        // Neither button becomes a default button, so pressing Enter does not click OK or the
        // reset button.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    place(OkBtn, L::OkBtn);
    place(JyohouBtn, L::JyohouBtn);
    // The reset button shows only while the records tab is current, as kept by OptionSheetChange.
    JyohouBtn->hide();
    setTabOrder(OptionSheet, OkBtn);
    setTabOrder(OkBtn, JyohouBtn);

    connect(OptionSheet, &QTabWidget::currentChanged, this, [this] { OptionSheetChange(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(JyohouBtn, &QPushButton::clicked, this, [this] { JyohouBtnClick(); });

    // Set before FormCreate, so a change the store reports while loading already reaches the
    // labels.
    m_store.changed = [this] { showRecords(); };
    platform::guarded([this] {
        loadVersionPicture(resourceBytes(QStringLiteral(":/images/VersionKeyImg.jpg")));
    });
    FormCreate();
}

// Clears the callback before the members are torn down, so no later changed call reaches this
// dialog's labels.
TOption_Form::~TOption_Form()
{
    m_store.changed = nullptr;
}

// The radio items follow the order of categories, so itemIndex is a category index for fillLevels,
// the records and OkBtnClick. fillLevels(0) matches the initial selection of item 0.
void TOption_Form::buildSettingsPage(QWidget *page)
{
    QStringList items;
    for (const Category &c : categories)
        items << qs(c.item);
    Moji_Syurui = new RadioGroup(QStringLiteral("文字の種類"), items, L::SyuruiColumns, page);
    Moji_Syurui->setObjectName(QStringLiteral("Moji_Syurui"));
    place(Moji_Syurui, L::Moji_Syurui);
    Moji_Syurui->setItemIndex(0);
    connect(Moji_Syurui, &RadioGroup::changed, this, [this] { Moji_SyuruiClick(); });

    MojiLebelLbl = new QLabel(QStringLiteral("レベルの選択"), page);
    MojiLebelLbl->setObjectName(QStringLiteral("MojiLebelLbl"));
    place(MojiLebelLbl, L::MojiLebelLbl);

    Moji_Lebel = new QComboBox(page);
    Moji_Lebel->setObjectName(QStringLiteral("Moji_Lebel"));
    place(Moji_Lebel, L::Moji_Lebel);
    Moji_Lebel->setEditable(false);
    Moji_Lebel->setMaxVisibleItems(L::LebelVisibleItems);
    Moji_Lebel->setItemDelegate(new FixedHeightDelegate(L::LebelItemHeight, Moji_Lebel));
    fillLevels(0);

    ArrayJyunban = new QCheckBox(QStringLiteral("文字の出力順をランダムにする"), page);
    ArrayJyunban->setObjectName(QStringLiteral("ArrayJyunban"));
    place(ArrayJyunban, L::ArrayJyunban);
    SoundPlay = new QCheckBox(QStringLiteral("効果音を鳴らす"), page);
    SoundPlay->setObjectName(QStringLiteral("SoundPlay"));
    place(SoundPlay, L::SoundPlay);
    // The check boxes are set before their toggled signals are connected, so this first setting
    // does not write back to the store. The store is not loaded yet at this point; showRecords
    // copies the loaded values later.
    ArrayJyunban->setChecked(m_store.ArrayJyunban);
    SoundPlay->setChecked(m_store.SoundPlay);
    connect(ArrayJyunban, &QCheckBox::toggled, this,
            [this](bool on) { m_store.setArrayJyunban(on); });
    connect(SoundPlay, &QCheckBox::toggled, this, [this](bool on) { m_store.setSoundPlay(on); });

    setTabOrder(Moji_Lebel, SoundPlay);
    setTabOrder(SoundPlay, ArrayJyunban);
}

void TOption_Form::buildRecordsPage(QWidget *page)
{
    const auto header = [page](const QString &name, const QString &text, const L::Rect &r) {
        auto *label = named(new QLabel(text, page), name);
        label->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        place(label, r);
    };
    header(QStringLiteral("HiScoreLabel"), QStringLiteral("最 高 得 点"), L::HiScoreLabel);
    header(QStringLiteral("SeikairituLabel"), QStringLiteral("正 解 率"), L::SeikairituLabel);
    header(QStringLiteral("TimeLabel"), QStringLiteral("練 習 時 間"), L::TimeLabel);

    // Builds one row of five coloured labels per category. The labels' names are built from
    // c.word, and the hi-score, accuracy and time labels are kept by index for showRecords and the
    // accessors.
    for (int k = 0; k < CategoryCount; ++k) {
        const Category &c = categories[static_cast<std::size_t>(k)];
        const QString word = qs(c.word);
        const QColor band = colour(L::recordRowColour(k));
        const auto cell = [&](L::RecordColumn column, const QString &name, const QString &text,
                              Qt::Alignment horizontal) {
            auto *label = named(new QLabel(text, page), name);
            label->setAlignment(horizontal | Qt::AlignBottom);
            label->setAutoFillBackground(true);
            QPalette pal = label->palette();
            pal.setColor(QPalette::Window, band);
            label->setPalette(pal);
            place(label, L::recordCell(k, column));
            return label;
        };
        const auto i = static_cast<std::size_t>(k);
        m_hiScoreLbl[i] = cell(L::RecordColumn::HiScore, "HiScore" + word + "Lbl",
                               QStringLiteral("0"), Qt::AlignRight);
        m_seikairituLbl[i] = cell(L::RecordColumn::Seikairitu, "Seikairitu" + word + "Lbl",
                                  QStringLiteral("0"), Qt::AlignRight);
        // The "%" label is named with a 1-based number. Only this column is condensed, because its
        // glyph is wider than the column.
        condenseToFit(cell(L::RecordColumn::Par, "Par_Lbl" + QString::number(k + 1),
                           QStringLiteral("%"), Qt::AlignRight));
        m_timeLbl[i] =
            cell(L::RecordColumn::Time, "Time" + word + "Lbl", QStringLiteral("0"), Qt::AlignRight);
        cell(L::RecordColumn::Name, word + "Label", qs(c.recordName), Qt::AlignLeft);
    }
}

void TOption_Form::buildHelpPage(QWidget *page)
{
    HelpMemo = new QPlainTextEdit(page);
    HelpMemo->setObjectName(QStringLiteral("HelpMemo"));
    place(HelpMemo, L::HelpMemo);
    HelpMemo->setFont(platform::pixelFont(L::MemoFont));
    HelpMemo->setReadOnly(true);
    HelpMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HelpMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // If the help resource is missing, the memo stays empty. One trailing newline is removed so
    // that the memo does not end with a blank line.
    QFile help(QStringLiteral(":/help/help.txt"));
    if (help.open(QIODevice::ReadOnly)) {
        QString text = QString::fromUtf8(help.readAll());
        if (text.endsWith(u'\n'))
            text.chop(1);
        HelpMemo->setPlainText(text);
    }
}

void TOption_Form::buildVersionPage(QWidget *page)
{
    Panel1 = new BevelPanel(page);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    place(Panel1, L::Panel1);
    const QFont text = platform::pixelFont(L::VersionFont);
    DateLbl = named(autoLabel(qs(about::ReleaseDate), L::DateLbl, text, Panel1),
                    QStringLiteral("DateLbl"));
    MynameLbl = named(autoLabel(qs(about::AuthorCredit), L::MynameLbl, text, Panel1),
                      QStringLiteral("MynameLbl"));
    AppTitleVerLbl = named(autoLabel(qs(about::TitleVersion), L::AppTitleVerLbl,
                                     platform::pixelFont(L::TitleFont, true), Panel1),
                           QStringLiteral("AppTitleVerLbl"));
    VersionKeyImg = named(new QLabel(Panel1), QStringLiteral("VersionKeyImg"));
    place(VersionKeyImg, L::VersionKeyImg);
    MailTitleLbl = named(autoLabel(QStringLiteral("メール"), L::MailTitleLbl, text, Panel1),
                         QStringLiteral("MailTitleLbl"));
    MailAddLbl = named(autoLabel(qs(about::MailAddress), L::MailAddLbl, text, Panel1),
                       QStringLiteral("MailAddLbl"));
    HomepageTitleLbl =
        named(autoLabel(QStringLiteral("ホームページ"), L::HomepageTitleLbl, text, Panel1),
              QStringLiteral("HomepageTitleLbl"));
    HomepageAddLbl = named(autoLabel(qs(about::HomepageAddress), L::HomepageAddLbl, text, Panel1),
                           QStringLiteral("HomepageAddLbl"));
    // Both link labels are filtered by this dialog, which turns their enter, leave and release
    // events into the hover and click handlers.
    for (QLabel *link : {MailAddLbl, HomepageAddLbl}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
}

// Clears the label first, so a failed decode leaves it blank instead of keeping an older picture.
void TOption_Form::loadVersionPicture(std::span<const std::uint8_t> jpeg)
{
    VersionKeyImg->clear();
    platform::guarded([&] {
        const QImage image = platform::toQImage(platform::decodeJpeg(jpeg));
        VersionKeyImg->setPixmap(QPixmap::fromImage(image));
    });
}

// checkRange raises for any k outside 0..CategoryCount-1 before the array is read.
QLabel *TOption_Form::hiScoreLabel(int k) const
{
    platform::checkRange(k, 0, CategoryCount - 1);
    return m_hiScoreLbl[static_cast<std::size_t>(k)];
}

QLabel *TOption_Form::seikairituLabel(int k) const
{
    platform::checkRange(k, 0, CategoryCount - 1);
    return m_seikairituLbl[static_cast<std::size_t>(k)];
}

QLabel *TOption_Form::timeLabel(int k) const
{
    platform::checkRange(k, 0, CategoryCount - 1);
    return m_timeLbl[static_cast<std::size_t>(k)];
}

std::int32_t TOption_Form::category() const
{
    return Moji_Syurui->itemIndex();
}

// Returns -1 when the level list is empty.
std::int32_t TOption_Form::level() const
{
    return Moji_Lebel->currentIndex();
}

bool TOption_Form::soundPlay() const
{
    return SoundPlay->isChecked();
}

bool TOption_Form::arrayJyunban() const
{
    return ArrayJyunban->isChecked();
}

QString TOption_Form::titleText() const
{
    return AppTitleVerLbl->text();
}

// Copies the store's captions into all three value columns of every category row.
void TOption_Form::showRecords()
{
    for (int k = 0; k < CategoryCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        m_hiScoreLbl[i]->setText(QString::fromStdU16String(m_store.hiScoreCaption(k)));
        m_seikairituLbl[i]->setText(QString::fromStdU16String(m_store.accuracyCaption(k)));
        m_timeLbl[i]->setText(QString::fromStdU16String(m_store.timeCaption(k)));
    }
    // Showing the store's options is no choice of the player's.
    const QSignalBlocker soundBlocker(SoundPlay);
    const QSignalBlocker arrayBlocker(ArrayJyunban);
    SoundPlay->setChecked(m_store.SoundPlay);
    ArrayJyunban->setChecked(m_store.ArrayJyunban);
}

// An unknown category gives an empty list with current index -1. Otherwise the first level is
// selected.
void TOption_Form::fillLevels(std::int32_t category)
{
    Moji_Lebel->clear();
    if (const Category *c = categoryAt(category))
        for (std::string_view item : c->levels)
            Moji_Lebel->addItem(qs(item));
    Moji_Lebel->setCurrentIndex(Moji_Lebel->count() > 0 ? 0 : -1);
}

// If loading fails, the error is handled by guarded and the store keeps its constructed values.
void TOption_Form::FormCreate()
{
    platform::guarded([this] {
        platform::TRegistryIniFile ini(platform::HKEY_CURRENT_USER, std::string(StoreKey));
        m_store.load(ini);
    });
}

void TOption_Form::Moji_SyuruiClick()
{
    platform::guarded([this] { fillLevels(category()); });
}

// The best score is parsed back from the shown caption. If that caption does not parse, the error
// stays inside guarded and the dialog stays open. handOver is optional, and acceptance does not
// depend on it being set.
void TOption_Form::OkBtnClick()
{
    const bool handed = platform::guarded([this] {
        const std::int32_t k = category();
        const std::int32_t best = platform::parseInteger(
            QString::fromStdU16String(m_store.hiScoreCaption(k)).toStdString());
        const QString syuruiName = Moji_Syurui->itemText(k);
        const QString lebelName = Moji_Lebel->currentText();
        if (handOver)
            handOver(best, syuruiName, lebelName);
    });
    if (handed)
        QDialog::accept();
}

// Escape and the close button take the same path as OK, so the dialog is closed only through
// accept.
void TOption_Form::reject()
{
    OkBtnClick();
}

void TOption_Form::OptionSheetChange()
{
    JyohouBtn->setVisible(OptionSheet->currentIndex() == 1);
}

// askReset, when set, replaces the message box. Only an Ok answer resets the store.
void TOption_Form::JyohouBtnClick()
{
    platform::guarded([this] {
        const QString text = QStringLiteral("情報の一覧を全てリセットしまか ？");
        const QString caption = QStringLiteral("メッセージ !?");
        const auto answer =
            askReset ? askReset(this, text, caption) : askWithBox(this, text, caption);
        if (answer == QMessageBox::Ok)
            m_store.reset();
    });
}

// Hover makes the link bold and blue; leaving restores the dialog's text colour. adjustSize runs
// because bold text changes the label's width.
void TOption_Form::setLinkLook(QLabel *label, bool hover)
{
    QFont f = label->font();
    f.setBold(hover);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText,
                 hover ? QColor(0, 0, 255) : palette().color(QPalette::WindowText));
    label->setPalette(pal);
    label->adjustSize();
}

void TOption_Form::HomepageAddLblClick2()
{
    platform::guarded([] { platform::shellOpen(about::HomepageLinkTarget); });
}

void TOption_Form::HomepageAddLblMouseEnter2()
{
    setLinkLook(HomepageAddLbl, true);
}

void TOption_Form::HomepageAddLblMouseLeave2()
{
    setLinkLook(HomepageAddLbl, false);
}

void TOption_Form::MailAddLblClick2()
{
    platform::guarded([] { platform::shellOpen(about::MailLinkTarget); });
}

void TOption_Form::MailAddLblMouseEnter2()
{
    setLinkLook(MailAddLbl, true);
}

void TOption_Form::MailAddLblMouseLeave2()
{
    setLinkLook(MailAddLbl, false);
}

// A release counts as a click only for the left button inside the label, so pressing and then
// dragging off the label opens nothing. Events are always passed on to QDialog and never consumed
// here.
bool TOption_Form::eventFilter(QObject *watched, QEvent *event)
{
    const bool home = watched == HomepageAddLbl;
    if (home || watched == MailAddLbl) {
        switch (event->type()) {
        case QEvent::Enter:
            home ? HomepageAddLblMouseEnter2() : MailAddLblMouseEnter2();
            break;
        case QEvent::Leave:
            home ? HomepageAddLblMouseLeave2() : MailAddLblMouseLeave2();
            break;
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const auto *label = static_cast<QWidget *>(watched);
            if (mouse->button() == Qt::LeftButton &&
                label->rect().contains(mouse->position().toPoint()))
                home ? HomepageAddLblClick2() : MailAddLblClick2();
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each time the dialog is shown, it is moved to the position centredOn computes from the screen's
// full geometry. Without a screen, the position is left as it is.
void TOption_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *s = screen()) {
        const QRect desk = s->geometry();
        const L::Place at = L::centredOn({desk.x(), desk.y(), desk.width(), desk.height()});
        move(at.left, at.top);
    }
}

} // namespace zelmo
