/*
 * Lists kept replays in a sortable table and fills in each one's game, score and length as
 * background verification reports them. refresh drops pending work and posts a folder scan, whose
 * answer reaches showListed. showListed rebuilds rows_ and the table items, and reuses results
 * from verified_ when a file's size and modification time still match. It then posts one
 * verification for each row that has none. Each result comes back through confirmed by index into
 * rows_. The table's date item stores the same index, so a row can be found however the table is
 * sorted.
 */
#include "desktop/replay/replays_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <algorithm>

#include "core/app/device.h"

namespace zelvora::desktop {

namespace {

// Values double as table column indices and as indices into Row::items; kColumns is their count,
// 4.
enum Column { kDate, kGame, kScore, kLength, kColumns };
// Each item keeps what its column sorts by, and the first the row's index.
constexpr int kSortRole = Qt::UserRole;
constexpr int kRowRole = Qt::UserRole + 1;

class SortedItem final : public QTableWidgetItem {
public:
    // Compares the stored sort key rather than the shown text, so scores sort as numbers: 9 before
    // 10, where text would put "10" first.
    bool operator<(const QTableWidgetItem& other) const override {
        const QVariant mine = data(kSortRole);
        const QVariant theirs = other.data(kSortRole);
        if (mine.typeId() == QMetaType::QString) return mine.toString() < theirs.toString();
        return mine.toLongLong() < theirs.toLongLong();
    }
};

// For example, 125400 ms gives 125 s, shown as "2:05"; under a second shows "0:00".
QString lengthText(std::int64_t ms) {
    const std::int64_t s = ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString toQString(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

ReplaysWindow::ReplaysWindow(const replay::ReplayCatalogue& catalogue, QWidget* parent)
    : QWidget(parent, Qt::Window), catalogue_(catalogue) {
    setObjectName(QStringLiteral("ReplaysWindow"));
    setWindowTitle(QStringLiteral("Replays - %1").arg(QString(kApplicationTitle)));
    table_ = new QTableWidget(0, kColumns, this);
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Date (UTC)"), QStringLiteral("Game"), QStringLiteral("Score"), QStringLiteral("Length")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSortingEnabled(true);
    table_->sortByColumn(kDate, Qt::DescendingOrder);
    table_->installEventFilter(this);
    play_ = new QPushButton(QStringLiteral("&Play"), this);
    showInFolder_ = new QPushButton(QStringLiteral("&Show in folder"), this);
    delete_ = new QPushButton(QStringLiteral("&Delete"), this);
    auto* folder = new QLabel(QStringLiteral("Kept in %1").arg(toQString(catalogue_.folder())), this);
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("ReplaysStatus"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(play_);
    buttons->addWidget(showInFolder_);
    buttons->addStretch();
    buttons->addWidget(delete_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(status_);
    layout->addWidget(folder);
    layout->addLayout(buttons);
    resize(460, 360);

    connect(table_, &QTableWidget::itemSelectionChanged, this, &ReplaysWindow::updateButtons);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { play_->click(); });
    connect(play_, &QPushButton::clicked, this, [this] {
        if (const Row* row = chosen()) emit playRequested(toQString(row->listed.entry.path));
    });
    connect(showInFolder_, &QPushButton::clicked, this,
            [this] { emit showFolderRequested(toQString(catalogue_.folder())); });
    connect(delete_, &QPushButton::clicked, this, &ReplaysWindow::deleteChosen);
    refresh();
}

std::vector<ReplaysWindow::Listed> ReplaysWindow::readFolder(const std::filesystem::path& folder) {
    // Names and the files' stamps only: nothing of a file is read here.
    std::vector<Listed> listed;
    std::error_code error;
    // Iteration ends at the first error and keeps what was found so far; a missing folder gives an
    // empty list.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        auto entry = replay::entryFromName(it->path());
        // Files whose names entryFromName does not accept are not listed.
        if (!entry) continue;
        struct stat status {};
        // Only regular files are listed; stat follows symbolic links, so a link to a regular file
        // is kept.
        if (::stat(it->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        const FileStamp stamp{static_cast<std::uintmax_t>(status.st_size),
                              status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec};
        listed.push_back({std::move(*entry), stamp});
    }
    return listed;
}

void ReplaysWindow::refresh() {
    // Earlier jobs carry indices into the rows_ this listing will replace, hence the drop before
    // posting.
    work_.dropAll();
    listing_ = true;
    updateStatus();
    // The folder is copied into the job, and the job returns the step that applies its result
    // through showListed.
    work_.post([this, folder = catalogue_.folder()]() -> BackgroundWork::Answer {
        auto listed = readFolder(folder);
        return [this, listed = std::move(listed)]() mutable { showListed(std::move(listed)); };
    });
}

void ReplaysWindow::showListed(std::vector<Listed> listed) {
    listing_ = false;
    // Newest first, so that the newest are verified first.
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        // Date descending, ties by file name descending.
        if (a.entry.date != b.entry.date) return a.entry.date > b.entry.date;
        return a.entry.path.filename() > b.entry.path.filename();
    });
    // With sorting on, setItem can move rows while they fill, and row i would no longer match
    // rows_[i]; turning it back on sorts by the header's current column.
    table_->setSortingEnabled(false);
    table_->clearContents();
    table_->setRowCount(static_cast<int>(listed.size()));
    rows_.clear();
    rows_.reserve(listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        Row row;
        row.listed = std::move(listed[i]);
        for (int column = 0; column < kColumns; ++column) {
            auto* item = new SortedItem;
            // Only the date item holds the index into rows_; rowIndex reads it back.
            if (column == kDate) item->setData(kRowRole, static_cast<qulonglong>(i));
            row.items[static_cast<std::size_t>(column)] = item;
            table_->setItem(static_cast<int>(i), column, item);
        }
        const std::string key = row.listed.entry.path.string();
        // A cached result counts only if size and modification time are unchanged; a rewritten
        // file is verified again.
        if (const auto known = verified_.find(key); known != verified_.end() && known->second.stamp == row.listed.stamp)
            row.confirmed = known->second.game;
        rows_.push_back(std::move(row));
        showRow(rows_.back());
    }
    table_->setSortingEnabled(true);
    if (!rows_.empty()) goToRow(0);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].confirmed) continue;
        // The path is copied so that the job does not touch rows_.
        work_.post([this, i, path = rows_[i].listed.entry.path]() -> BackgroundWork::Answer {
            const replay::ConfirmedGame game = replay::confirmReplayFile(path);
            return [this, i, game] { confirmed(i, game); };
        });
    }
    updateButtons();
    updateStatus();
}

void ReplaysWindow::confirmed(std::size_t index, const replay::ConfirmedGame& game) {
    // Guards against an index beyond rows_.
    if (index >= rows_.size()) return;
    Row& row = rows_[index];
    row.confirmed = game;
    // Failures are cached too, so a replay that does not verify is not checked again until its
    // stamp changes.
    verified_[row.listed.entry.path.string()] = {row.listed.stamp, game};
    showRow(row);
    updateButtons();
    updateStatus();
}

void ReplaysWindow::showRow(const Row& row) {
    const replay::ReplayEntry& entry = row.listed.entry;
    auto set = [&](Column column, const QString& text, const QVariant& sortKey, const QString& tip = {}) {
        QTableWidgetItem* item = row.items[column];
        item->setText(text);
        item->setToolTip(tip);
        item->setData(kSortRole, sortKey);
    };
    set(kDate, QString::fromStdString(entry.date), toQString(entry.path.filename()));
    if (!row.confirmed) {
        set(kGame, QString(), QStringLiteral("~"));
        set(kScore, QStringLiteral("checking..."), qint64(-1));
        set(kLength, QString(), qint64(-1));
    } else if (!row.confirmed->confirmed) {
        const QString why = QString::fromStdString(row.confirmed->problem);
        set(kGame, QString(), QStringLiteral("~"), why);
        set(kScore, QStringLiteral("does not verify"), qint64(-2), why);
        set(kLength, QString(), qint64(-1), why);
    } else {
        const replay::ConfirmedGame& game = *row.confirmed;
        set(kGame, QStringLiteral("Game %1").arg(QChar(game.game)), QString(QChar(game.game)));
        set(kScore, QString::number(game.score), qint64(game.score));
        set(kLength, lengthText(game.lengthMs), qint64(game.lengthMs));
    }
}

void ReplaysWindow::updateStatus() {
    QString text;
    if (!playChecking_.isEmpty()) {
        // Play checking takes precedence over listing, and listing over verifying.
        text = QStringLiteral("Checking %1 before it plays...").arg(playChecking_);
    } else if (listing_) {
        text = QStringLiteral("Reading the folder...");
    } else {
        const auto waiting = std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return !r.confirmed; });
        // For example, 3 of 10 still waiting shows "Verifying 3 of 10 replays..."; with none
        // waiting the status is empty.
        if (waiting > 0) text = QStringLiteral("Verifying %1 of %2 replays...").arg(waiting).arg(rows_.size());
    }
    status_->setText(text);
}

void ReplaysWindow::setPlayChecking(const QString& name) {
    playChecking_ = name;
    updateButtons();
    updateStatus();
}

void ReplaysWindow::playCheckingEnded() { setPlayChecking(QString()); }

int ReplaysWindow::rowIndex(int tableRow) const {
    const QTableWidgetItem* item = table_->item(tableRow, kDate);
    if (!item) return -1;
    const auto index = item->data(kRowRole).toULongLong();
    // -1 when the row has no date item or its stored index lies outside rows_.
    return index < rows_.size() ? static_cast<int>(index) : -1;
}

const replay::ReplayEntry* ReplaysWindow::entryAt(int row) const {
    const int index = rowIndex(row);
    return index < 0 ? nullptr : &rows_[static_cast<std::size_t>(index)].listed.entry;
}

std::optional<replay::ConfirmedGame> ReplaysWindow::confirmedAt(int row) const {
    const int index = rowIndex(row);
    return index < 0 ? std::nullopt : rows_[static_cast<std::size_t>(index)].confirmed;
}

const ReplaysWindow::Row* ReplaysWindow::chosen() const {
    // The current row can stay set with nothing selected, so the selection is checked first.
    if (table_->selectedItems().isEmpty()) return nullptr;
    const int index = rowIndex(table_->currentRow());
    return index < 0 ? nullptr : &rows_[static_cast<std::size_t>(index)];
}

void ReplaysWindow::updateButtons() {
    const bool any = chosen() != nullptr;
    // Play waits while a replay is checked to play; Delete does not.
    play_->setEnabled(any && playChecking_.isEmpty());
    delete_->setEnabled(any);
}

void ReplaysWindow::deleteChosen() {
    if (const Row* row = chosen()) {
        std::error_code error;
        // A failed removal is not reported; the refresh still shows what the folder holds.
        std::filesystem::remove(row->listed.entry.path, error);
    }
    refresh();
}

void ReplaysWindow::goToRow(int row) {
    if (row < 0 || row >= table_->rowCount()) return;
    // Keeps the current column, or the first if there is none.
    table_->setCurrentCell(row, table_->currentColumn() < 0 ? 0 : table_->currentColumn());
    table_->selectRow(row);
    table_->scrollToItem(table_->item(row, kDate));
}

void ReplaysWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ReplaysWindow::eventFilter(QObject* watched, QEvent* event) {
    // The table handles these keys itself, so they are caught here before it sees them.
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is ignored, so Home and End from the keypad count as plain.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && key->key() == Qt::Key_Home) {
            goToRow(0);
            return true;
        }
        if (plain && key->key() == Qt::Key_End) {
            goToRow(table_->rowCount() - 1);
            return true;
        }
        if (plain && key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zelvora::desktop
