// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "bus_verdict.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QByteArray>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <cstdio>

namespace velmarin {

namespace {

const QString ApplicationPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString Introspectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString Peer = QStringLiteral("org.freedesktop.DBus.Peer");
const QString Accessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString Text = QStringLiteral("org.a11y.atspi.Text");

// The interfaces that an introspection declares, the argument types of the
// methods it declares and the access of its properties ("read",
// "readwrite"), by interface and name.
struct Declared {
    QSet<QString> interfaces;
    QHash<QString, QString> methods;
    QHash<QString, QString> properties;
    // Whether the whole introspection was read: where it was not, nothing
    // can be known of the object, and its calls go to Qt's adaptor as they
    // would without the guard.
    bool complete = false;
};

Declared Parse(const QString& introspection)
{
    Declared declared;
    // Qt introspects an object as a run of interfaces with no node around it.
    QXmlStreamReader xml(QStringLiteral("<node>") + introspection + QStringLiteral("</node>"));
    QString interface;
    QString method;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("method")) {
            method.clear();  // the arguments of a signal after it are not its own
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("interface")) {
            interface = attributes.value(QLatin1String("name")).toString();
            declared.interfaces.insert(interface);
        } else if (xml.name() == QLatin1String("property")) {
            declared.properties.insert(
                interface + u'.' + attributes.value(QLatin1String("name")).toString(),
                attributes.value(QLatin1String("access")).toString());
        } else if (xml.name() == QLatin1String("method")) {
            method = interface + u'.' + attributes.value(QLatin1String("name")).toString();
            declared.methods.insert(method, QString());
        } else if (xml.name() == QLatin1String("arg") && !method.isEmpty() &&
                   attributes.value(QLatin1String("direction")) != QLatin1String("out")) {
            declared.methods[method] += attributes.value(QLatin1String("type")).toString();
        }
    }
    declared.complete = !xml.hasError();
    if (!declared.complete) {
        SayUnguarded("Qt's introspection of an object does not parse");
    }
    return declared;
}

// The accessible object that a path on the bus names, if any.
QAccessibleInterface* ObjectAt(const QString& path)
{
    if (path == ApplicationPath) {
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    }
    bool isNumber = false;
    const uint id = path.section(u'/', -1).toUInt(&isNumber);
    return isNumber ? QAccessible::accessibleInterface(id) : nullptr;
}

// What Qt's adaptor declares for an object follows from what the object is:
// its role, whether it has a place on the screen (which gives it the
// Component interface), and which of Qt's interfaces it has.
quint64 KindOf(QAccessibleInterface& object)
{
    quint64 kind = 0;
    // Qt's interface types, with room for those a later Qt may add.
    constexpr int InterfaceTypes = 16;
    for (int type = 0; type < InterfaceTypes; ++type) {
        if (object.interface_cast(static_cast<QAccessible::InterfaceType>(type)) != nullptr) {
            kind |= quint64{1} << type;
        }
    }
    const QObject* owner = object.object();
    const bool placed = !object.rect().isEmpty() || (owner != nullptr && owner->isWidgetType());
    return kind | (quint64{placed} << InterfaceTypes) |
           (static_cast<quint64>(object.role()) << (InterfaceTypes + 1));
}

// What Qt's adaptor declares for the object at a path. Objects of a kind
// share one reading of their introspection: building one costs more than
// answering most calls, and only the first object of each kind pays it.
const Declared& DeclaredAt(const QString& path, QDBusVirtualObject& adaptor)
{
    static QHash<quint64, Declared> known;
    static const Declared nothing = Parse(QString());
    QAccessibleInterface* object = ObjectAt(path);
    if (object == nullptr) {
        return nothing;  // as Qt's adaptor has nothing there
    }
    const quint64 kind = KindOf(*object);
    auto found = known.constFind(kind);
    if (found == known.constEnd()) {
        found = known.insert(kind, Parse(adaptor.introspect(path)));
    }
    return *found;
}

// Whether a call brings the arguments declared for its method. Qt's
// adaptor also answers a few methods that it does not declare, such as the
// interfaces an object has.
bool BringsDeclaredArguments(const QDBusMessage& call, const Declared& declared)
{
    if (!declared.complete) {
        return true;
    }
    const auto arguments = declared.methods.constFind(call.interface() + u'.' + call.member());
    return arguments == declared.methods.constEnd() || *arguments == call.signature();
}

// Every object has the Accessible interface, declared alike: its
// declaration is read once, from the application's.
const Declared& AccessibleDeclared(QDBusVirtualObject& adaptor)
{
    static const Declared application = Parse(adaptor.introspect(ApplicationPath));
    return application;
}

// Qt's adaptor answers these on every object, whether it declares their
// interface or not, and answers rightly: an object with no place on the
// screen, or no actions, has none to give. Their arguments, as AT-SPI
// defines them.
const QHash<QString, QString>& AnsweredEverywhere()
{
    static const QHash<QString, QString> signatures{
        {QStringLiteral("org.a11y.atspi.Component.Contains"), QStringLiteral("iiu")},
        {QStringLiteral("org.a11y.atspi.Component.GetAccessibleAtPoint"), QStringLiteral("iiu")},
        {QStringLiteral("org.a11y.atspi.Component.GetExtents"), QStringLiteral("u")},
        {QStringLiteral("org.a11y.atspi.Component.GetPosition"), QStringLiteral("u")},
        {QStringLiteral("org.a11y.atspi.Component.GetSize"), QString()},
        {QStringLiteral("org.a11y.atspi.Component.GetLayer"), QString()},
        {QStringLiteral("org.a11y.atspi.Component.GetMDIZOrder"), QString()},
        {QStringLiteral("org.a11y.atspi.Component.GetAlpha"), QString()},
        {QStringLiteral("org.a11y.atspi.Action.GetActions"), QString()},
        {QStringLiteral("org.a11y.atspi.Action.GetName"), QStringLiteral("i")},
        {QStringLiteral("org.a11y.atspi.Action.GetLocalizedName"), QStringLiteral("i")},
        {QStringLiteral("org.a11y.atspi.Action.GetDescription"), QStringLiteral("i")},
        {QStringLiteral("org.a11y.atspi.Action.GetKeyBinding"), QStringLiteral("i")},
        // Properties, as Properties.Get(ss) reads them: those AT-SPI gives
        // every object and the application. Qt's adaptor answers those it
        // has, declared or not (Qt 6.11 answers Locale and AccessibleId),
        // and refuses the rest itself; each is read by a method that takes
        // no arguments.
        {QStringLiteral("org.a11y.atspi.Action.NActions"), QStringLiteral("ss")},
        {QStringLiteral("org.a11y.atspi.Accessible.Name"), QStringLiteral("ss")},
        {QStringLiteral("org.a11y.atspi.Accessible.Description"), QStringLiteral("ss")},
        {QStringLiteral("org.a11y.atspi.Accessible.Parent"), QStringLiteral("ss")},
        {QStringLiteral("org.a11y.atspi.Accessible.ChildCount"), QStringLiteral("ss")},
        {QStringLiteral("org.a11y.atspi.Accessible.Locale"), QStringLiteral("ss")},
        {QStringLiteral("org.a11y.atspi.Accessible.AccessibleId"), QStringLiteral("ss")},
        {QStringLiteral("org.a11y.atspi.Accessible.HelpText"), QStringLiteral("ss")},
        {QStringLiteral("org.a11y.atspi.Application.ToolkitName"), QStringLiteral("ss")},
        {QStringLiteral("org.a11y.atspi.Application.Version"), QStringLiteral("ss")},
        {QStringLiteral("org.a11y.atspi.Application.AtspiVersion"), QStringLiteral("ss")},
        {QStringLiteral("org.a11y.atspi.Application.Id"), QStringLiteral("ss")},
    };
    return signatures;
}

// Whether a property may be read, or written, through Qt's adaptor: one
// that it declares for the object on that interface, or one that AT-SPI
// gives every object; and written only where declared writable. Qt's
// adaptor answers the property of any name with its method "Get" and the
// name, and some of those read arguments that the call never had (Text's
// "BoundedRanges" crashes Qt 6.4), or write where nothing may be written.
Verdict PropertyVerdict(const QDBusMessage& call, QDBusVirtualObject& adaptor)
{
    const bool get =
        call.member() == QLatin1String("Get") && call.signature() == QLatin1String("ss");
    const bool set =
        call.member() == QLatin1String("Set") && call.signature() == QLatin1String("ssv");
    if (!get && !set) {
        // All of an interface's properties at once are not asked for by
        // screen readers, and crash Qt 6.4's adaptor.
        return Verdict::Refuse;
    }
    const QString interface = call.arguments().at(0).toString();
    const Declared& declared =
        interface == Accessible ? AccessibleDeclared(adaptor) : DeclaredAt(call.path(), adaptor);
    if (!declared.complete) {
        return Verdict::Pass;
    }
    const QString property = interface + u'.' + call.arguments().at(1).toString();
    const auto access = declared.properties.constFind(property);
    if (access != declared.properties.constEnd()) {
        return get || access->contains(QLatin1String("write")) ? Verdict::Pass : Verdict::Refuse;
    }
    if (get) {
        return AnsweredEverywhere().contains(property) ? Verdict::Pass : Verdict::NoSuchProperty;
    }
    return Verdict::Refuse;
}

// Whether Qt's adaptor can take a range of the text: it walks every offset
// of a range it is asked the extents of (taking an end of -1 for the end
// of the text), so one that ends at 2^31 - 1 freezes the program. A range
// no longer than the text and one past it is as cheap as Qt makes it.
bool RangeAnswerable(const QDBusMessage& call)
{
    QAccessibleInterface* object = ObjectAt(call.path());
    const QAccessibleTextInterface* text = object ? object->textInterface() : nullptr;
    if (text == nullptr) {
        return false;
    }
    const int start = call.arguments().at(0).toInt();
    const int end = call.arguments().at(1).toInt();
    const int length = text->characterCount();
    const qint64 last = end == -1 ? length : end;
    return last - start <= qint64{length} + 1;
}

}  // namespace

void SayUnguarded(const char* why)
{
    static QSet<QByteArray> said;
    if (!said.contains(why)) {
        said.insert(why);
        std::fprintf(stderr, "velmarin: the accessibility bus is not guarded: %s\n", why);
        std::fflush(stderr);
    }
}

// The object's introspection is asked for only where the call needs it:
// building it costs more than answering most calls, and screen readers
// mostly ask for properties and for what every object has.
Verdict VerdictOn(const QDBusMessage& call, QDBusVirtualObject& adaptor)
{
    if (call.interface() == Introspectable || call.interface() == Peer) {
        return Verdict::Pass;
    }
    if (call.interface() == Properties) {
        return PropertyVerdict(call, adaptor);
    }
    if (call.interface() == Accessible) {
        if (ObjectAt(call.path()) == nullptr) {
            return Verdict::NotThere;
        }
        return BringsDeclaredArguments(call, AccessibleDeclared(adaptor)) ? Verdict::Pass
                                                                          : Verdict::Refuse;
    }
    const Declared& declared = DeclaredAt(call.path(), adaptor);
    if (!declared.complete) {
        return Verdict::Pass;
    }
    if (!declared.interfaces.contains(call.interface())) {
        const auto everywhere =
            AnsweredEverywhere().constFind(call.interface() + u'.' + call.member());
        if (everywhere == AnsweredEverywhere().constEnd()) {
            return Verdict::NotThere;
        }
        return *everywhere == call.signature() ? Verdict::Pass : Verdict::Refuse;
    }
    if (!BringsDeclaredArguments(call, declared)) {
        return Verdict::Refuse;
    }
    if (call.interface() != Text) {
        return Verdict::Pass;
    }
    // Qt's adaptor never answers for the ranges inside a rectangle.
    if (call.member() == QLatin1String("GetBoundedRanges")) {
        return Verdict::Refuse;
    }
    if (call.member() == QLatin1String("GetRangeExtents")) {
        return RangeAnswerable(call) ? Verdict::Pass : Verdict::Refuse;
    }
    return Verdict::Pass;
}

}  // namespace velmarin
