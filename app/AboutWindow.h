#pragma once
// The about window: the handbook's name, the producer's site and support address as links, and
// two facts about the computer. Created hidden at start-up and shown modally from the main
// window's "Показать сведения о программе".
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace app {

class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 440;
  static constexpr int kClientHeight = 317;

  explicit AboutWindow(QWidget* parent = nullptr);

  // Modal; "OK" or Esc close it.
  void ShowModal();

  // Fills the operating system and memory texts; runs every time the window is shown.
  void ShowSystemInformation();
  // Both web-address labels: the product page in the browser.
  void OpenProductPage();
  // The support address: a new message in the mail program.
  void WriteToSupport();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();

  QFrame* mainPanel_;
  QFrame* picturePanel_;
  QLabel* starfield_;
  QLabel* siteLinkOnPicture_;
  QLabel* systemHeading_;
  QLabel* siteHeading_;
  QLabel* titleShadow_;
  QLabel* title_;
  QLabel* memoryCaption_;
  QLabel* siteLink_;
  QLabel* mailHeading_;
  QLabel* mailLink_;
  QLabel* systemText_;
  QLabel* memoryText_;
  QFrame* siteRule_;
  QFrame* buttonRule_;
  QFrame* mailRule_;
  QPushButton* okButton_;
};

}  // namespace app
