// The Replays window: the kept games with their date (UTC) and the game,
// score and length that verification confirms. The folder is read and each
// replay verified off the interface thread, and the list fills in as they
// come; a replay that does not verify is marked so and shows no score. What
// was verified is remembered by file, size and modification time. Columns
// sort; Home and End go to the first and last row; Esc closes. Play, Show in
// folder and Delete act on the chosen one.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "desktop/replay/background_work.h"
#include "replay/replay_catalogue.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace zelvora::desktop {

class ReplaysWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReplaysWindow(const replay::ReplayCatalogue& catalogue, QWidget* parent = nullptr);

    // Reads the folder again, off the interface thread; returns at once.
    void refresh();
    // Whether the folder is still read or some replay still verified.
    bool checking() const { return work_.busy(); }
    QTableWidget& table() { return *table_; }
    QLabel& status() { return *status_; }
    // The replay shown in a row of the table as it is sorted now.
    const replay::ReplayEntry* entryAt(int row) const;
    // What verification confirmed of the replay in a row; nothing while it is checked.
    std::optional<replay::ConfirmedGame> confirmedAt(int row) const;
    // Tells, while it lasts, that the replay chosen to play is being checked.
    void setPlayChecking(const QString& name);
    void playCheckingEnded();

signals:
    void playRequested(const QString& path);
    void showFolderRequested(const QString& folder);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct FileStamp {
        std::uintmax_t size = 0;
        std::int64_t modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Listed {
        replay::ReplayEntry entry;
        FileStamp stamp;
    };
    struct Row {
        Listed listed;
        std::optional<replay::ConfirmedGame> confirmed;
        std::array<QTableWidgetItem*, 4> items{};
    };
    struct Verified {
        FileStamp stamp;
        replay::ConfirmedGame game;
    };

    static std::vector<Listed> readFolder(const std::filesystem::path& folder);
    void showListed(std::vector<Listed> listed);
    void confirmed(std::size_t row, const replay::ConfirmedGame& game);
    void showRow(const Row& row);
    void updateStatus();
    int rowIndex(int tableRow) const;
    const Row* chosen() const;
    void updateButtons();
    void deleteChosen();
    void goToRow(int row);

    const replay::ReplayCatalogue& catalogue_;
    std::vector<Row> rows_;
    std::map<std::string, Verified> verified_;
    QTableWidget* table_;
    QLabel* status_;
    QPushButton* play_;
    QPushButton* showInFolder_;
    QPushButton* delete_;
    QString playChecking_;
    bool listing_ = false;
    // Last: its thread ends before the rest goes.
    BackgroundWork work_;
};

}  // namespace zelvora::desktop
