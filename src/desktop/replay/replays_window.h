// The Replays window: the kept games, newest first, with their date (UTC),
// game, score and length; Play, Show in folder and Delete act on the chosen one.
#pragma once

#include <QWidget>

#include <filesystem>
#include <vector>

#include "replay/replay_catalogue.h"

class QPushButton;
class QTableWidget;

namespace zelvora::desktop {

class ReplaysWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReplaysWindow(const replay::ReplayCatalogue& catalogue, QWidget* parent = nullptr);

    // Reads the folder again.
    void refresh();
    QTableWidget& table() { return *table_; }
    const std::vector<replay::ReplayEntry>& entries() const { return entries_; }

signals:
    void playRequested(const QString& path);
    void showFolderRequested(const QString& folder);

private:
    const replay::ReplayEntry* chosen() const;
    void updateButtons();
    void deleteChosen();

    const replay::ReplayCatalogue& catalogue_;
    std::vector<replay::ReplayEntry> entries_;
    QTableWidget* table_;
    QPushButton* play_;
    QPushButton* showInFolder_;
    QPushButton* delete_;
};

}  // namespace zelvora::desktop
