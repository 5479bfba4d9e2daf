#include "selection/list_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "data/connection_string.h"
#include "data/database.h"
#include "lists/kind_text.h"
#include "lists/search_index.h"
#include "selection/list_keys.h"
#include "selection/list_model.h"
#include "ui/font_fix.h"
#include "ui/hebrew_field.h"
#include "util/errors.h"
#include "util/file_utils.h"
#include "util/hebrew_text.h"
#include "util/settings_store.h"
#include "util/state.h"
#include "util/ui.h"

namespace zv {
namespace {

// The row style of the current row: green, red text, 10 points; the caption bar yellow.
const QColor kRowBack(0, 255, 0);
const QColor kRowText(255, 0, 0);
const QColor kCaptionBack(255, 255, 0);
constexpr int kRowFontSize = 10;

class RowStyleDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected) {
            option->font.setPointSize(kRowFontSize);
        }
    }
};

struct Traits {
    bool names;
    bool server;
    const char* caption;
};

Traits TraitsOf(ListVariant v) {
    switch (v) {
        case ListVariant::FrmLak:
            return {false, false, "חיפוש לקוח"};
        case ListVariant::FrmLakAdo:
            return {false, true, "חיפוש לקוח"};
        case ListVariant::FrmLookFor:
            return {true, false, "קביעת לקוח / תיק לתיוק"};
        case ListVariant::FrmLookForAdo:
            return {true, true, "קביעת לקוח/תיק לתיוק"};
    }
    return {false, false, ""};
}

QString LoadFailure(const VbError& e) {
    return QString::number(e.Number()) + QStringLiteral("--") + e.Description();
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

QString ListWindow::FormName(ListVariant variant) {
    switch (variant) {
        case ListVariant::FrmLak:
            return QStringLiteral("FrmLak");
        case ListVariant::FrmLakAdo:
            return QStringLiteral("FrmLakAdo");
        case ListVariant::FrmLookFor:
            return QStringLiteral("FrmLookFor");
        case ListVariant::FrmLookForAdo:
            return QStringLiteral("FrmLookForAdo");
    }
    return {};
}

ListWindow::ListWindow(ListVariant variant, QWidget* parent)
    : QWidget(parent, Qt::Window), variant_(variant), model_(new ListModel(this)) {
    setObjectName(FormName(variant));
    setWindowTitle(QString::fromUtf8(TraitsOf(variant).caption));
    setLayoutDirection(Qt::RightToLeft);
    setWindowModality(Qt::ApplicationModal);
    BuildControls();
    if (IsNames()) {
        const bool byTikId = variant == ListVariant::FrmLookFor;
        model_->SetFormatter([byTikId](const QSqlRecord& row, const GridColumn& column) {
            if (column.field.compare(QLatin1String("OPTKEY"), Qt::CaseInsensitive) != 0) {
                return QString();
            }
            const QVariant optKey = row.value(QStringLiteral("OptKey"));
            try {
                return KindText(optKey, row.value(QStringLiteral("TIK_ID")), byTikId);
            } catch (const VbError&) {
                // A general case whose own kind cannot be read is named as a general case; a
                // message box here would come back with every repaint.
                return KindText(optKey, {}, false);
            }
        });
    }
    // The design size (twips / 15), centred on the screen.
    resize(IsNames() ? QSize(733, 427) : QSize(640, 427));
    if (const auto* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

ListWindow::~ListWindow() {
    // The rows read through the database, so they go first.
    model_->Clear();
}

bool ListWindow::IsNames() const {
    return TraitsOf(variant_).names;
}

bool ListWindow::IsServer() const {
    return TraitsOf(variant_).server;
}

QString ListWindow::DatabaseName() const {
    return IsNames() ? QStringLiteral("ZORVA") : QStringLiteral("OFFICE");
}

QString ListWindow::ListTable() const {
    return IsNames() ? QStringLiteral("LOOKFOR") : QStringLiteral("CLIENT");
}

void ListWindow::BuildControls() {
    txtSearch_ = new QLineEdit(this);
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    new HebrewField(*txtSearch_);
    cmdSearch_ = MakeButton(this, "cmdSearch", QStringLiteral("בצע חיפוש"));

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(txtSearch_, 1);
    searchRow->addWidget(cmdSearch_);
    if (IsNames()) {
        check1_ = new QCheckBox(QStringLiteral("תוצאות החיפוש רק ממאגר לקוחות ותיקים"), this);
        check1_->setObjectName(QStringLiteral("Check1"));
        searchRow->addWidget(check1_);
        connect(check1_, &QCheckBox::clicked, this, [this] {
            SaveSetting(QStringLiteral("KAVEX32"), QStringLiteral("General"),
                        QStringLiteral("AddInOnLakTik"),
                        check1_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        });
    }

    gridCaption_ = new QLabel(this);
    gridCaption_->setObjectName(QStringLiteral("TDBGrid1Caption"));
    gridCaption_->setAlignment(Qt::AlignCenter);
    gridCaption_->setAutoFillBackground(true);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("TDBGrid1"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new RowStyleDelegate(grid_));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Exactly the current row is marked, on both back-ends: it is the row a choice takes.
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setVisible(false);

    counter_ = new QLabel(this);
    counter_->setObjectName(IsServer() ? QStringLiteral("AdoData") : QStringLiteral("Data1"));
    counter_->setFrameShape(QFrame::Panel);

    cmdOK_ = MakeButton(this, "CmdOK", QStringLiteral("בחר וסגור"));
    command1_ = MakeButton(this, "Command1", QStringLiteral("שמור מבנה נוכחי"));
    cmdReset_ = MakeButton(this, "CmdReset", QStringLiteral("אתחל מבנה נוכחי"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK_);
    if (IsNames()) {
        cmdAct_ = MakeButton(this, "CmdAct", QStringLiteral("הצב את התיק המסומן"));
        cmdAct_->setToolTip(QStringLiteral("בחירת התיק / הלקוח הנוכחי"));
        buttons->addWidget(cmdAct_);
        connect(cmdAct_, &QPushButton::clicked, this, &ListWindow::Choose);
    }
    buttons->addStretch(1);
    buttons->addWidget(command1_);
    buttons->addWidget(cmdReset_);

    label1_ =
        new QLabel(QStringLiteral("הקשה כפולה על השורה הרלוונטית בוחרת את הלקוח הרצוי"), this);
    label1_->setObjectName(QStringLiteral("Label1"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(gridCaption_);
    layout->addWidget(grid_, 1);
    layout->addWidget(counter_);
    layout->addLayout(buttons);
    layout->addWidget(label1_);

    connect(txtSearch_, &QLineEdit::returnPressed, this, &ListWindow::DoSearch);
    connect(cmdSearch_, &QPushButton::clicked, this, &ListWindow::DoSearch);
    connect(cmdOK_, &QPushButton::clicked, this, &ListWindow::Choose);
    connect(grid_, &QTableView::doubleClicked, this, &ListWindow::Choose);
    connect(command1_, &QPushButton::clicked, this, &ListWindow::SaveCurrentLayout);
    connect(cmdReset_, &QPushButton::clicked, this, &ListWindow::ResetLayout);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ListWindow::UpdateCounter);
    connect(model_, &ListModel::counted, this, &ListWindow::UpdateCounter);
    connect(model_, &ListModel::indexFailed, this, &ListWindow::GiveUpIndex);

    new ListKeys(*this, *txtSearch_, *grid_, [this] { Choose(); });
    QWidget* order[] = {txtSearch_, cmdSearch_, check1_,   grid_,
                        cmdOK_,     cmdAct_,    command1_, cmdReset_};
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (w) {
            if (previous) {
                setTabOrder(previous, w);
            }
            previous = w;
        }
    }
}

void ListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        Load();
    }
}

void ListWindow::Load() {
    isCancel_ = false;
    FixControlsFontOnMe(*this);
    const QString folder = MainPath() + QStringLiteral("\\MGRX\\") + MyUser();
    layoutFile_ = DiskPath(
        folder + (IsNames() ? QStringLiteral("\\AddInLF.grx") : QStringLiteral("\\AddInLak.grx")));
    Report told;
    BuildDirTree(folder, told);
    Show(told);
    SetGridStruct(false);
    FitToColumns();

    Step(LoadFailure, [this] {
        const QString name = DatabaseName();
        db_ = IsServer() ? Database::OpenConnectionString(GetConnectionByDbName(name))
                         : Database::OpenFile(QStringLiteral("\\") + name + QStringLiteral(".MDB"));
        model_->SetQuery(*db_, IsNames() ? NamesOpenQuery(IsServer(), clientNum_)
                                         : ClientListQuery(IsServer(), {}));
    });
    if (check1_) {
        check1_->setChecked(GetSetting(QStringLiteral("KAVEX32"), QStringLiteral("General"),
                                       QStringLiteral("AddInOnLakTik")) == QLatin1String("1"));
    }
    ShowFirstRow();
}

void ListWindow::FitToColumns() {
    // As wide as the grid's columns, so that none is cut, within the screen.
    int needed = 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < model_->columnCount(); ++i) {
        if (!grid_->isColumnHidden(i)) {
            needed += grid_->columnWidth(i);
        }
    }
    const QMargins margins = layout()->contentsMargins();
    int wanted = std::max(width(), needed + margins.left() + margins.right());
    if (const auto* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        wanted = std::min(wanted, area.width());
        resize(wanted, height());
        move(area.center() - rect().center());
    }
}

void ListWindow::DoSearch() {
    Step([](const VbError& e) { return FormatPlain(QStringLiteral("DoSearch"), e); },
         [this] {
             if (!db_) {
                 throw MakeError(err::ObjectRequired);
             }
             model_->SetQuery(*db_, SearchQuery(txtSearch_->text()));
         });
    ShowFirstRow();
}

// The search index is checked on the first search that it would serve rather than when the
// window opens: counting a million names takes a tenth of a second, and a client's case list
// never searches through it.
ListQuery ListWindow::SearchQuery(const QString& text) {
    const bool indexed = index_ != IndexUse::Unused;
    ListQuery query = IsNames() ? NamesSearchQuery(IsServer(), clientNum_, text, indexed)
                                : ClientListQuery(IsServer(), text, indexed);
    if (!query.narrowing.isEmpty() && index_ == IndexUse::Unchecked) {
        const IndexState state = CheckSearchIndex(db_->Handle(), ListTable()).state;
        if (state == IndexState::Whole) {
            index_ = IndexUse::Used;
        } else if (state == IndexState::Missing) {
            // An installation that never had it: nothing to repair.
            index_ = IndexUse::Unused;
        } else {
            GiveUpIndex();
        }
    }
    if (index_ == IndexUse::Unused) {
        query.ClearNarrowing();
    }
    return query;
}

// The window searches without the index from now on, which finds the same rows more slowly,
// and tells the administrator once how to make it whole again.
void ListWindow::GiveUpIndex() {
    index_ = IndexUse::Unused;
    MsgBox(QStringLiteral("אינדקס החיפוש של ") + Isolated(ListTable()) + QStringLiteral(" בקובץ ") +
               Isolated(DatabaseName() + QStringLiteral(".MDB")) +
               QStringLiteral(" אינו תקין, ולכן החיפוש נעשה בלעדיו. לבנייתו מחדש יש להריץ:\r\n") +
               Isolated(QStringLiteral("zorvane-search-index --rebuild ") + DiskPath(MainPath())),
           vbInformation);
}

void ListWindow::ShowFirstRow() {
    if (model_->rowCount() > 0) {
        int column = 0;
        while (column < model_->columnCount() - 1 && grid_->isColumnHidden(column)) {
            ++column;
        }
        grid_->setCurrentIndex(model_->index(0, column));
    }
    UpdateCounter();
}

void ListWindow::UpdateCounter() {
    // The count is shown once known; the first rows come before it.
    const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    counter_->setText(QStringLiteral("רשומה מס' ") + QString::number(AbsolutePosition() + 1) +
                      QStringLiteral(" מתוך  ") +
                      (model_->Counted() ? grouped.toString(model_->TotalCount()) : QString()));
}

bool ListWindow::HasCurrentRow() const {
    // A row deleted by someone else since the list was read is no row.
    return model_->TotalCount() > 0 && AbsolutePosition() > -1 &&
           !model_->Record(AbsolutePosition()).isEmpty();
}

int ListWindow::AbsolutePosition() const {
    const auto current = grid_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

long long ListWindow::RecordCount() const {
    return model_->TotalCount();
}

QSqlRecord ListWindow::CurrentRecord() const {
    return HasCurrentRow() ? model_->Record(AbsolutePosition()) : QSqlRecord();
}

void ListWindow::Choose() {
    hide();
}

void ListWindow::closeEvent(QCloseEvent* event) {
    isCancel_ = true;
    event->accept();
}

void ListWindow::SetGridStruct(bool isReset) {
    const QString tag = IsNames() ? QStringLiteral("SetGridStruct") : QStringLiteral("GetTeurTik");
    const GridColumns builtIn = IsNames() ? NamesColumns() : ClientColumns();
    GridColumns columns = builtIn;
    if (!isReset && IsFileExist(layoutFile_)) {
        Step(
            [&tag](const VbError& e) { return FormatPlain(tag, e); },
            [&] { columns = WithCaptionsOf(LoadLayout(layoutFile_, BasicLayoutName()), builtIn); });
    }
    ApplyColumns(columns);

    gridCaption_->setText(IsNames() ? QStringLiteral("רשימת השמות במערכת")
                                    : QStringLiteral("רשימת הלקוחות במערכת"));
    auto palette = grid_->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, kRowBack);
        palette.setColor(group, QPalette::HighlightedText, kRowText);
    }
    grid_->setPalette(palette);
    // Rows as high as the current row's larger font needs.
    QFont rowFont = grid_->font();
    rowFont.setPointSize(kRowFontSize);
    grid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(rowFont).height() + 6);
    auto captionPalette = gridCaption_->palette();
    captionPalette.setColor(QPalette::Window, kCaptionBack);
    gridCaption_->setPalette(captionPalette);
    grid_->horizontalHeader()->setSectionsMovable(true);
}

void ListWindow::ApplyColumns(const GridColumns& columns) {
    model_->SetColumns(columns);
    auto* header = grid_->horizontalHeader();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        header->moveSection(header->visualIndex(i), i);
        grid_->setColumnHidden(i, !columns[static_cast<size_t>(i)].visible);
        grid_->setColumnWidth(i, columns[static_cast<size_t>(i)].width);
    }
}

GridColumns ListWindow::ShownColumns() const {
    const auto* header = grid_->horizontalHeader();
    GridColumns shown;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        GridColumn column = model_->Columns().at(static_cast<size_t>(logical));
        column.visible = !header->isSectionHidden(logical);
        if (column.visible) {
            column.width = header->sectionSize(logical);
        }
        shown.push_back(column);
    }
    return shown;
}

void ListWindow::SaveCurrentLayout() {
    Step([](const VbError& e) { return FormatPlain(QStringLiteral("Command1_Click"), e); },
         [this] { SaveLayout(layoutFile_, BasicLayoutName(), ShownColumns()); });
}

void ListWindow::ResetLayout() {
    Report told;
    ForceRemoveFile(layoutFile_, told);
    Show(told);
    DoEvents();
    SetGridStruct(true);
}

}  // namespace zv
