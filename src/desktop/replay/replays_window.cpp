#include "desktop/replay/replays_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app/device.h"

namespace zelvora::desktop {

namespace {

QString lengthText(std::int64_t ms) {
    if (ms < 0) return QStringLiteral("?");
    const std::int64_t s = ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString toQString(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

ReplaysWindow::ReplaysWindow(const replay::ReplayCatalogue& catalogue, QWidget* parent)
    : QWidget(parent, Qt::Window), catalogue_(catalogue) {
    setObjectName(QStringLiteral("ReplaysWindow"));
    setWindowTitle(QStringLiteral("Replays - %1").arg(QString(kApplicationTitle)));
    table_ = new QTableWidget(0, 4, this);
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Date (UTC)"), QStringLiteral("Game"), QStringLiteral("Score"), QStringLiteral("Length")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    play_ = new QPushButton(QStringLiteral("&Play"), this);
    showInFolder_ = new QPushButton(QStringLiteral("&Show in folder"), this);
    delete_ = new QPushButton(QStringLiteral("&Delete"), this);
    auto* folder = new QLabel(QStringLiteral("Kept in %1").arg(toQString(catalogue_.folder())), this);
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(play_);
    buttons->addWidget(showInFolder_);
    buttons->addStretch();
    buttons->addWidget(delete_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(folder);
    layout->addLayout(buttons);
    resize(460, 360);

    connect(table_, &QTableWidget::itemSelectionChanged, this, &ReplaysWindow::updateButtons);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { play_->click(); });
    connect(play_, &QPushButton::clicked, this, [this] {
        if (const auto* entry = chosen()) emit playRequested(toQString(entry->path));
    });
    connect(showInFolder_, &QPushButton::clicked, this,
            [this] { emit showFolderRequested(toQString(catalogue_.folder())); });
    connect(delete_, &QPushButton::clicked, this, &ReplaysWindow::deleteChosen);
    refresh();
}

void ReplaysWindow::refresh() {
    entries_ = catalogue_.list();
    table_->setRowCount(static_cast<int>(entries_.size()));
    for (int row = 0; row < static_cast<int>(entries_.size()); ++row) {
        const replay::ReplayEntry& entry = entries_[static_cast<std::size_t>(row)];
        const QString cells[] = {QString::fromStdString(entry.date), QStringLiteral("Game %1").arg(QChar(entry.game)),
                                 QString::number(entry.score), lengthText(entry.lengthMs)};
        for (int column = 0; column < 4; ++column) table_->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    if (!entries_.empty()) table_->selectRow(0);
    updateButtons();
}

const replay::ReplayEntry* ReplaysWindow::chosen() const {
    const int row = table_->currentRow();
    if (row < 0 || row >= static_cast<int>(entries_.size()) || table_->selectedItems().isEmpty()) return nullptr;
    return &entries_[static_cast<std::size_t>(row)];
}

void ReplaysWindow::updateButtons() {
    const bool any = chosen() != nullptr;
    play_->setEnabled(any);
    delete_->setEnabled(any);
}

void ReplaysWindow::deleteChosen() {
    if (const auto* entry = chosen()) {
        std::error_code error;
        std::filesystem::remove(entry->path, error);
    }
    refresh();
}

}  // namespace zelvora::desktop
