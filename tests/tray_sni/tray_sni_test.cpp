// The tray menu on a StatusNotifierItem host: the icon's menu is exported
// over D-Bus with the tray menu's items, states and handlers. Qt runs on
// xcb (a private Xvfb), the host's side is played by a stand-in watcher
// process and by this test's own second bus connection.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QProcess>
#include <QTextDocument>

#include "desktop_tray/status_notifier_host.h"
#include "form_fixture.h"
#include "private_bus.h"
#include "private_display.h"

namespace {

// The stand-in tray: a watcher process, with or without a host.
class FakeWatcher {
public:
    explicit FakeWatcher(bool host) {
        process_.start(WATCHER_PATH, host ? QStringList() : QStringList{"--no-host"});
        ready_ = SpinUntil([&] { return Lines().contains("ready"); });
    }
    ~FakeWatcher() {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    bool Ready() const { return ready_; }
    // The first item that registered, once one has.
    QString AwaitItem() {
        QString item;
        SpinUntil([&] {
            for (const QString& l : Lines())
                if (l.startsWith("item ")) item = l.mid(5);
            return !item.isEmpty();
        });
        return item;
    }

private:
    QStringList Lines() {
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        return output_.split('\n', Qt::SkipEmptyParts);
    }
    QProcess process_;
    QString output_;
    bool ready_ = false;
};

struct MenuNode {
    int id = 0;
    QVariantMap props;
    std::vector<MenuNode> children;
    QString Label() const { return props.value("label").toString(); }
};

MenuNode ReadNode(const QDBusArgument& arg) {
    MenuNode n;
    arg.beginStructure();
    arg >> n.id >> n.props;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        n.children.push_back(ReadNode(child.variant().value<QDBusArgument>()));
    }
    arg.endArray();
    arg.endStructure();
    return n;
}

// What a host does over its own connection.
class Host {
public:
    Host() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "tray-host")) {}
    ~Host() { QDBusConnection::disconnectFromBus("tray-host"); }

    QDBusMessage Call(const QString& service, const QString& path, const QString& interface, const QString& method,
                      const QVariantList& args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(service, path, interface, method);
        m.setArguments(args);
        QDBusPendingCallWatcher watcher(bus_.asyncCall(m, 5000));
        SpinUntil([&] { return watcher.isFinished(); });
        return watcher.reply();
    }
    QVariant Property(const QString& service, const QString& path, const QString& interface, const QString& name) {
        const QDBusMessage r = Call(service, path, "org.freedesktop.DBus.Properties", "Get", {interface, name});
        return r.arguments().isEmpty() ? QVariant() : r.arguments().first().value<QDBusVariant>().variant();
    }
    MenuNode Layout(const QString& service, const QString& path) {
        Call(service, path, "com.canonical.dbusmenu", "AboutToShow", {0});
        const QDBusMessage r = Call(service, path, "com.canonical.dbusmenu", "GetLayout", {0, -1, QStringList()});
        if (r.arguments().size() < 2) return {};
        return ReadNode(r.arguments().at(1).value<QDBusArgument>());
    }

private:
    QDBusConnection bus_;
};

// Where an item of the tray menu appears in the exported layout.
const MenuNode* Find(const MenuNode& menu, const QString& label) {
    for (const MenuNode& c : menu.children)
        if (c.Label().startsWith(label)) return &c;
    return nullptr;
}

class StatusNotifierTray : public FormTest {};

TEST_F(StatusNotifierTray, TheProbeFollowsTheWatcherAndItsHost) {
    struct Case {
        const char* tray;
        int watcher;  // 0 none, 1 without a host, 2 with one
        bool registered;
    };
    for (const Case& c :
         {Case{"none", 0, false}, Case{"a watcher without a host", 1, false}, Case{"a watcher with a host", 2, true}}) {
        SCOPED_TRACE(c.tray);
        std::unique_ptr<FakeWatcher> watcher;
        if (c.watcher > 0) {
            watcher = std::make_unique<FakeWatcher>(c.watcher == 2);
            ASSERT_TRUE(watcher->Ready());
        }
        EXPECT_EQ(StatusNotifierHostRegistered(), c.registered);
    }
}

TEST_F(StatusNotifierTray, TheHostGetsTheTrayMenusItemsStatesAndHandlers) {
    FakeWatcher watcher(true);
    ASSERT_TRUE(watcher.Ready());
    StartForm();
    EXPECT_TRUE(form->RxTrayIcon1->MenuExported());
    const QString item = watcher.AwaitItem();
    ASSERT_FALSE(item.isEmpty());

    Host host;
    const QString kItem = "org.kde.StatusNotifierItem";
    const QVariant menuPath = host.Property(item, "/StatusNotifierItem", kItem, "Menu");
    const QString path = menuPath.value<QDBusObjectPath>().path();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(host.Property(item, "/StatusNotifierItem", kItem, "ToolTip").isValid(), true);

    // The same items in the same order, separators included, with the
    // "Open Files" submenu's three items under it.
    MenuNode menu = host.Layout(item, path);
    std::vector<QString> shown;
    for (const MenuNode& c : menu.children)
        shown.push_back(c.props.value("type").toString() == "separator" ? "-" : c.Label().section('\t', 0, 0));
    std::vector<QString> expected;
    for (TMenuItem* i : form->RxPopupMenu4->Items()) expected.push_back(i->Caption());
    EXPECT_EQ(shown, expected);
    const MenuNode* open = Find(menu, "Open Files");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->props.value("children-display").toString(), "submenu");
    std::vector<QString> sub;
    for (const MenuNode& c : open->children) sub.push_back(c.Label());
    EXPECT_EQ(sub, (std::vector<QString>{"Open Files", "Open Url", "Open Vídeo"}));

    // A click on the host's menu runs the item's handler, as in the window's own menu.
    struct Case {
        const char* label;
        std::vector<std::string> commands;
    };
    for (const Case& c :
         {Case{"Play", {"play"}}, Case{"Pause", {"pause"}}, Case{"Stop", {"stop"}}, Case{"Mute", {"output_mute"}}}) {
        SCOPED_TRACE(c.label);
        menu = host.Layout(item, path);
        const MenuNode* node = Find(menu, c.label);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->props.value("enabled", true).toBool());
        Commands();
        host.Call(item, path, "com.canonical.dbusmenu", "Event",
                  {node->id, QString("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
        // The handler runs whole on the GUI thread, so its first command comes with all of them.
        std::vector<std::string> sent;
        SpinUntil([&] { return !(sent = Commands()).empty(); }, 5000);
        EXPECT_EQ(sent, c.commands);
    }
    // The state the handler changed is what the host shows next.
    EXPECT_EQ(form->Mute->Caption(), "Mute On");
    menu = host.Layout(item, path);
    EXPECT_NE(Find(menu, "Mute On"), nullptr);

    // A context request from the host opens no second, owner-drawn menu.
    emit form->RxTrayIcon1->Icon().activated(QSystemTrayIcon::Context);
    Deliver();
    EXPECT_FALSE(form->RxPopupMenu4->Menu()->isVisible());
}

// The item's tooltip: (icon name, pixmaps, title, description).
QString ToolTipTitle(const QVariant& property) {
    const QDBusArgument arg = property.value<QDBusArgument>();
    QString icon, title, description;
    arg.beginStructure();
    arg >> icon;
    arg.beginArray();
    while (!arg.atEnd()) {
        int width = 0, height = 0;
        QByteArray pixels;
        arg.beginStructure();
        arg >> width >> height >> pixels;
        arg.endStructure();
    }
    arg.endArray();
    arg >> title >> description;
    arg.endStructure();
    return title;
}

TEST_F(StatusNotifierTray, TheHostGetsTheHintAsHtmlThatSpellsItsCharacters) {
    FakeWatcher watcher(true);
    ASSERT_TRUE(watcher.Ready());
    StartForm();
    const QString item = watcher.AwaitItem();
    ASSERT_FALSE(item.isEmpty());
    Host host;
    for (const QString text : {"Not an audio stream (text/<h1>Big</h1><img src=\"file:///dev/zero\">)",
                               "<a href=\"https://example.invalid\">fix</a>", "Rock & Roll"}) {
        SCOPED_TRACE(text.toStdString());
        form->RxTrayIcon1->SetHint(text);
        QTextDocument shown;
        shown.setHtml(
            ToolTipTitle(host.Property(item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "ToolTip")));
        EXPECT_EQ(shown.toPlainText(), text);
        EXPECT_FALSE(shown.toHtml().contains("<img"));
        EXPECT_FALSE(shown.toHtml().contains("<a "));
    }
    // What plays, from its tags, as a line of its own under the hint.
    form->RxTrayIcon1->SetHint("Corvanel Playing");
    form->RxTrayIcon1->SetHintDetail("Rock & <b>Roll</b> - Song");
    QTextDocument shown;
    shown.setHtml(ToolTipTitle(host.Property(item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "ToolTip")));
    EXPECT_EQ(shown.toPlainText(), "Corvanel Playing\nRock & <b>Roll</b> - Song");
}

TEST_F(StatusNotifierTray, AnXEmbedTrayKeepsTheOwnerDrawnMenu) {
    StartForm();
    EXPECT_FALSE(form->RxTrayIcon1->MenuExported());
    EXPECT_EQ(form->RxTrayIcon1->Icon().contextMenu(), nullptr);
}

}  // namespace

int main(int argc, char** argv) { return RunTestsOnAPrivateDisplay(argc, argv); }
