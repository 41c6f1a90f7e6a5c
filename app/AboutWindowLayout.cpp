// The controls of the about window and where they sit.
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/AboutWindow.h"
#include "platform/ProducerAddress.h"
#include "platform/QtText.h"

namespace app {
namespace {

// The documented family first; where it is missing, fonts of about its width, so the memory line
// still fits beside its figure.
QFont FontOf(const QString& family, int points, bool bold = false) {
  // Only the "MS Sans Serif" family gets the fallback list; any other family is used by its name
  // alone.
  QFont font(family, points);
  if (family == QStringLiteral("MS Sans Serif"))
    font.setFamilies({family, QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("DejaVu Sans Condensed")});
  font.setBold(bold);
  return font;
}

QLabel* NewLabel(QWidget* parent, int left, int top, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->move(left, top);
  // Sizes the label to its text in the font it inherits; callers that set another font afterwards
  // call adjustSize again.
  label->adjustSize();
  return label;
}

void Colour(QLabel* label, const QColor& colour) {
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, colour);
  label->setPalette(colours);
}

// Underlines the label and resizes it for the underlined font. It then hands the label's events to
// `filter`, whose eventFilter turns a left-button release into following the link.
void MakeLink(QLabel* label, QObject* filter) {
  QFont font = label->font();
  font.setUnderline(true);
  label->setFont(font);
  label->adjustSize();
  label->setCursor(Qt::PointingHandCursor);
  label->installEventFilter(filter);
}

QFrame* NewBevel(QWidget* parent, int left, int top, int width) {
  auto* bevel = new QFrame(parent);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  // A sunken horizontal line two pixels high, used to separate groups of controls.
  bevel->setGeometry(left, top, width, 2);
  return bevel;
}

// The address without its scheme, for the second, shorter link on the picture.
QString HostOf(const std::string& address) {
  // An address containing "://" loses everything up to and including it; one without it is
  // returned unchanged.
  const std::size_t scheme = address.find("://");
  return platform::ToQString(scheme == std::string::npos ? address : address.substr(scheme + 3));
}

}  // namespace

void AboutWindow::BuildLayout() {
  const QString shellDlg = QStringLiteral("MS Shell Dlg 2");
  const QString sansSerif = QStringLiteral("MS Sans Serif");
  // Read once, so both site labels show the same address.
  const std::string address = platform::ProducerBaseUrl();

  mainPanel_ = new QFrame(this);
  mainPanel_->setFrameShape(QFrame::NoFrame);
  mainPanel_->setGeometry(0, 0, kClientWidth, kClientHeight);
  // Set on the main panel so that every label created on it inherits this font unless it is given
  // its own.
  mainPanel_->setFont(FontOf(shellDlg, 8));

  picturePanel_ = new QFrame(mainPanel_);
  picturePanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picturePanel_->setLineWidth(1);
  picturePanel_->setGeometry(6, 10, 139, 251);
  starfield_ = new QLabel(picturePanel_);
  starfield_->setGeometry(1, 1, 137, 249);
  starfield_->setPixmap(QPixmap(QStringLiteral(":/korvand/starfield.png")));
  // The label is created after the starfield image, so it sits above the picture near its bottom
  // edge; it is coloured white to stand out there.
  siteLinkOnPicture_ = NewLabel(picturePanel_, 20, 228, HostOf(address));
  Colour(siteLinkOnPicture_, Qt::white);
  MakeLink(siteLinkOnPicture_, this);

  // A blue title over a grey copy of itself two pixels down and one right: its shadow.
  const QString title = QStringLiteral("Корванд - медицинский справочник");
  // The shadow is created before the title, so the title, a later sibling, is drawn over it. The
  // positions 163,16 against 162,14 place the shadow one pixel right and two pixels down. The
  // palette's Dark role supplies the grey.
  titleShadow_ = NewLabel(mainPanel_, 163, 16, title);
  titleShadow_->setFont(FontOf(QStringLiteral("Tahoma"), 10, true));
  titleShadow_->adjustSize();
  Colour(titleShadow_, palette().color(QPalette::Dark));
  title_ = NewLabel(mainPanel_, 162, 14, title);
  title_->setFont(FontOf(shellDlg, 10, true));
  title_->adjustSize();
  Colour(title_, Qt::blue);

  siteHeading_ = NewLabel(mainPanel_, 161, 67, QStringLiteral("Сайт поддержки:"));
  siteLink_ = NewLabel(mainPanel_, 168, 85, platform::ToQString(address));
  Colour(siteLink_, Qt::blue);
  MakeLink(siteLink_, this);
  siteRule_ = NewBevel(mainPanel_, 160, 114, 265);

  mailHeading_ = NewLabel(mainPanel_, 161, 123, QStringLiteral("E-mail:"));
  mailLink_ = NewLabel(mainPanel_, 168, 139, platform::ToQString(platform::SupportEmail()));
  Colour(mailLink_, Qt::blue);
  MakeLink(mailLink_, this);
  mailRule_ = NewBevel(mainPanel_, 160, 170, 265);

  systemHeading_ = NewLabel(mainPanel_, 162, 184, QStringLiteral("Сведения о системе:"));
  // The three headings share a bold 8-point font that is applied after they are created, so each
  // is resized again to fit the bolder text.
  for (QLabel* heading : {siteHeading_, mailHeading_, systemHeading_}) {
    heading->setFont(FontOf(shellDlg, 8, true));
    heading->adjustSize();
  }
  // Empty until ShowSystemInformation fills it and resizes it.
  systemText_ = NewLabel(mainPanel_, 168, 204, QString());
  systemText_->setFont(FontOf(sansSerif, 8));
  memoryCaption_ = NewLabel(mainPanel_, 168, 220, QStringLiteral("Доступно памяти для Widnows:"));
  memoryCaption_->setFont(FontOf(sansSerif, 8));
  memoryCaption_->adjustSize();
  memoryText_ = new QLabel(mainPanel_);
  // A fixed box 81 pixels wide, ending at x=418, with the caption's height. Because it is
  // right-aligned, the memory figure ends at the same place however long it is and stays on the
  // caption's row.
  memoryText_->setGeometry(337, 220, 81, memoryCaption_->height());
  memoryText_->setAlignment(Qt::AlignRight | Qt::AlignTop);
  buttonRule_ = NewBevel(mainPanel_, 6, 266, 419);

  okButton_ = new QPushButton(QStringLiteral("OK"), mainPanel_);
  okButton_->setGeometry(338, 280, 88, 25);
  // Accepting ends the exec that ShowModal started.
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

  const std::pair<QObject*, const char*> controls[] = {
      {mainPanel_, "MainPanel"}, {picturePanel_, "pnlImage"}, {starfield_, "imgStarfield"},
      {siteLinkOnPicture_, "lblJvHotLink2"}, {systemHeading_, "Label1"}, {siteHeading_, "Label3"}, {titleShadow_, "Label4"},
      {title_, "Label5"}, {memoryCaption_, "Label6"}, {siteLink_, "Label7"}, {mailHeading_, "Label8"}, {mailLink_, "Label9"},
      {systemText_, "lblWindowsVersion"}, {memoryText_, "lblMemory"}, {siteRule_, "Bevel1"},
      {buttonRule_, "Bevel2"}, {mailRule_, "Bevel3"}, {okButton_, "btnOK"}};
  // Each of the 18 controls gets a fixed object name, converted from Latin-1.
  for (const auto& [control, name] : controls) control->setObjectName(QString::fromLatin1(name));
}

}  // namespace app
