// The game's windows on a store that fails them. End pressed when the save cannot write: on a
// full disk, and with the settings folder gone (a regular file stands in its place, which stops
// even root): the error is shown, the window stays open in the stopped state, the hive keeps what
// it held, and a later End saves it all. A stored value the load cannot read, a store another
// process holds locked, and a hive file that is damaged: nothing the run did not change is lost.

#include "game_windows.h"
#include "helper_process.h"
#include "record_sets.h"

#include "platform/messagebox.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "tests/platform/temp_registry.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <set>

using platform::HKEY_CURRENT_USER;
using testing_support::GameWindows;
namespace fs = std::filesystem;
namespace reg = platform::registry;

namespace {

using testing_support::changedNames;
using testing_support::SectionContents;
using testing_support::sectionContents;
using Names = std::set<std::string>;

constexpr const char *Section = "Software\\zelmo_dan";

// The records of set 0 stored in the section.
void storeRecordSet()
{
    zelmo::RecordStore stored;
    testing_support::fillRecordSet(stored, 0);
    platform::TRegistryIniFile ini(HKEY_CURRENT_USER, "Software");
    stored.save(ini);
}

void putValue(const std::string &name, const reg::Value &v)
{
    reg::Hive(HKEY_CURRENT_USER).writeValue(Section, name, v);
}

// A full disk under the registry folder: where mounting is permitted (root), a small tmpfs
// mounted there and filled up, so writes fail with ENOSPC; elsewhere a file-size limit of 0 for
// this process with SIGXFSZ ignored, so writes fail with EFBIG.
class FullDisk
{
public:
    // Call before the hive is made: the tmpfs must hold it.
    explicit FullDisk(const fs::path &folder) : m_folder(folder)
    {
        m_mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    ~FullDisk()
    {
        makeRoom();
        if (m_mounted)
            umount2(m_folder.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    const char *kind() const { return m_mounted ? "a full tmpfs" : "a file-size limit"; }

    void fill()
    {
        if (m_mounted) {
            std::ofstream filler(m_folder / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
                filler.flush();
            return;
        }
        getrlimit(RLIMIT_FSIZE, &m_limit);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_limit;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
        m_limited = true;
    }

    void makeRoom()
    {
        std::error_code ec;
        fs::remove(m_folder / "filler", ec);
        if (m_limited) {
            setrlimit(RLIMIT_FSIZE, &m_limit);
            std::signal(SIGXFSZ, m_oldHandler);
            m_limited = false;
        }
    }

private:
    fs::path m_folder;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_limit{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

class SaveFails : public ::testing::Test
{
protected:
    // The records of set 0 stored, the game window loaded from them, a game with one miss
    // running.
    void prepare()
    {
        storeRecordSet();
        before = sectionContents();
        ASSERT_EQ(before.size(), 66u);

        window.openWindows();
        window.startGame();
        window.pasteAnswer(QStringLiteral("no target has this answer"));
    }

    // End fails with the text: the window stays open and stopped with the released face, and
    // the hive holds what it held.
    void expectFailedEnd(const std::string &text)
    {
        window.click(window.form->EndBtnLbl);
        EXPECT_EQ(window.errors, std::vector<std::string>{text});
        EXPECT_TRUE(window.form->isVisible());
        EXPECT_EQ(window.core().GameState, zelmo::StoppedState);
        EXPECT_TRUE(window.form->EndBtnOffImg->isVisible());
        EXPECT_FALSE(window.form->EndBtnOnImg->isVisible());
    }

    // Once the save can write, End saves the game played and closes the window.
    void expectEndSaves()
    {
        EXPECT_EQ(sectionContents(), before);
        window.click(window.form->EndBtnLbl);
        EXPECT_EQ(window.errors.size(), 1u);
        EXPECT_FALSE(window.form->isVisible());
        zelmo::RecordStore reloaded;
        platform::TRegistryIniFile ini(HKEY_CURRENT_USER, "Software");
        ASSERT_NO_THROW(reloaded.load(ini));
        EXPECT_EQ(reloaded.SeikairituCounts[0].H, window.option->store().SeikairituCounts[0].H);
        EXPECT_EQ(reloaded.SeikairituCounts[0].H, 100 + 1);
    }

    TempRegistry registry;
    SectionContents before;
    GameWindows window;
};

} // namespace

TEST_F(SaveFails, OnAFullDisk)
{
    FullDisk disk(registry.dir());
    SCOPED_TRACE(disk.kind());
    prepare();
    disk.fill();
    // Values that stay as they were cost no write; the first that changes is the miss count of
    // the category played.
    expectFailedEnd("'SeikairituRomajiKiso_H' の設定に失敗しました");
    disk.makeRoom();
    expectEndSaves();
    window.closeWindows();
}

TEST_F(SaveFails, WhenTheSettingsFolderIsAFile)
{
    prepare();
    const fs::path away = registry.dir().string() + ".away";
    fs::rename(registry.dir(), away);
    std::ofstream(registry.dir()) << "not a folder";
    expectFailedEnd("キー zelmo_dan の作成に失敗しました");
    fs::remove(registry.dir());
    fs::rename(away, registry.dir());
    expectEndSaves();
}

// The load stops at a value of the wrong type; End then writes what the load read and what the
// game booked, and leaves every other value as it is, the unreadable one too.
TEST(StoreFaults, AValueTheLoadCannotReadKeepsItAndTheValuesAfterItUnlessTheGameChangedThem)
{
    TempRegistry registry;
    storeRecordSet();
    const std::uint8_t bytes[] = {1, 2, 3, 4};
    putValue("HiScoreKanaKiso", reg::binaryValue(bytes));
    const SectionContents before = sectionContents();

    GameWindows window;
    window.openWindows();
    EXPECT_EQ(window.errors, std::vector<std::string>{"'HiScoreKanaKiso' のデータ型が不正です"});
    // One miss in the first category, whose best score the load read but not its counts.
    window.startGame();
    window.pasteAnswer(QStringLiteral("no target has this answer"));
    window.click(window.form->EndBtnLbl);
    EXPECT_FALSE(window.form->isVisible());
    EXPECT_EQ(window.errors.size(), 1u);

    const SectionContents after = sectionContents();
    EXPECT_EQ(changedNames(before, after),
              (Names{"SeikairituRomajiKiso_A", "SeikairituRomajiKiso_H", "TimeRomajiKiso"}));
    EXPECT_EQ(after.at("HiScoreKanaKiso"), reg::binaryValue(bytes));
    EXPECT_EQ(after.at("SeikairituRomajiKiso_A"), reg::dwordValue(0));
    EXPECT_EQ(after.at("SeikairituRomajiKiso_H"), reg::dwordValue(1));
    EXPECT_EQ(after.at("HiScoreRomajiKiso"), reg::dwordValue(100));
}

// Another process holds the hive locked: the start and End each wait for it briefly, not for
// every value, then show the read and write errors; once the lock is gone End saves the game
// and nothing else, since the load read nothing.
TEST(StoreFaults, ALockedStoreIsWaitedForBrieflyAtStartAndAtEnd)
{
    using Clock = std::chrono::steady_clock;
    // The start and the save each wait about two seconds in all; a wait of that length for every
    // value would take at least four at the start.
    constexpr auto guard = std::chrono::milliseconds(3500);

    TempRegistry registry;
    storeRecordSet();
    const SectionContents before = sectionContents();
    HelperProcess locker({"hold-lock"});
    ASSERT_TRUE(locker.awaitReport()) << "the helper could not lock the hive";

    GameWindows window;
    auto started = Clock::now();
    window.openWindows();
    EXPECT_LT(Clock::now() - started, guard);
    EXPECT_EQ(window.errors, (std::vector<std::string>{"'HiScoreRomajiKiso' の取得に失敗しました",
                                                       "'SoundPlay' の取得に失敗しました"}));

    window.startGame();
    window.pasteAnswer(QStringLiteral("no target has this answer"));
    started = Clock::now();
    window.click(window.form->EndBtnLbl);
    EXPECT_LT(Clock::now() - started, guard);
    ASSERT_EQ(window.errors.size(), 3u);
    EXPECT_EQ(window.errors[2], "'HiScoreRomajiKiso' の設定に失敗しました");
    EXPECT_TRUE(window.form->isVisible());
    EXPECT_EQ(window.core().GameState, zelmo::StoppedState);

    ASSERT_TRUE(locker.killNow());
    EXPECT_EQ(sectionContents(), before);
    window.click(window.form->EndBtnLbl);
    EXPECT_FALSE(window.form->isVisible());
    EXPECT_EQ(window.errors.size(), 3u);
    const SectionContents after = sectionContents();
    EXPECT_EQ(changedNames(before, after), (Names{"HiScoreRomajiKiso", "SeikairituRomajiKiso_A",
                                                  "SeikairituRomajiKiso_H", "TimeRomajiKiso"}));
    EXPECT_EQ(after.at("SeikairituRomajiKiso_H"), reg::dwordValue(1));
}

// A hive file that is no database: the start reports it in Japanese, naming the file and what to
// do; End after a game asks whether to leave without saving. Either answer leaves the file as
// it is; moving it aside lets End save the game into a new one.
TEST(StoreFaults, ADamagedStoreIsExplainedAndEndLetsThePlayerLeave)
{
    TempRegistry registry;
    const fs::path file = registry.file(HKEY_CURRENT_USER);
    const std::string damaged = "these are notes, not a database\n" + std::string(600, 'x');
    writeFile(file, damaged);
    // The platform's Japanese text that names the file and says what to do.
    const std::string explained = reg::BadHiveFile(file).what();

    std::vector<std::string> questions;
    platform::MessageResult answer = platform::MessageResult::Cancel;
    platform::setMessageAnswerer(
        [&](std::string_view text, std::string_view, platform::MessageButtons buttons) {
            EXPECT_EQ(buttons, platform::MessageButtons::OkCancel);
            questions.emplace_back(text);
            return answer;
        });

    for (const auto chosen : {platform::MessageResult::Ok, platform::MessageResult::Cancel}) {
        SCOPED_TRACE(chosen == platform::MessageResult::Ok ? "leave" : "stay");
        questions.clear();
        answer = chosen;
        GameWindows window;
        window.openWindows();
        // Once from the main window's read, once from the dialog's load.
        EXPECT_EQ(window.errors, (std::vector<std::string>{explained, explained}));
        window.startGame();
        window.pasteAnswer(QStringLiteral("no target has this answer"));
        window.click(window.form->EndBtnLbl);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_TRUE(questions[0].starts_with(explained + "\n\n")) << questions[0];
        EXPECT_NE(questions[0].find("保存せずに終了しますか？"), std::string::npos);
        EXPECT_EQ(window.errors.size(), 2u);
        EXPECT_EQ(readFile(file), damaged);
        EXPECT_EQ(window.form->isVisible(), chosen == platform::MessageResult::Cancel);
        if (chosen == platform::MessageResult::Ok)
            continue;

        const fs::path aside = file.string() + ".damaged";
        fs::rename(file, aside);
        window.click(window.form->EndBtnLbl);
        EXPECT_FALSE(window.form->isVisible());
        EXPECT_EQ(questions.size(), 1u);
        EXPECT_EQ(window.errors.size(), 2u);
        EXPECT_EQ(readFile(aside), damaged);
        EXPECT_EQ(reg::Hive(HKEY_CURRENT_USER).readValue(Section, "SeikairituRomajiKiso_H"),
                  reg::dwordValue(1));
    }
    platform::setMessageAnswerer(nullptr);
}
