// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "bus_verdict.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QByteArray>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace velmarin {

namespace {

const QString ApplicationPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString Introspectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString Peer = QStringLiteral("org.freedesktop.DBus.Peer");
const QString Accessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString Text = QStringLiteral("org.a11y.atspi.Text");
const QString ApplicationId = QStringLiteral("org.a11y.atspi.Application.Id");

// The interfaces that an introspection declares and the access of its
// properties ("read", "readwrite"), by interface and name.
struct Declared {
    QSet<QString> interfaces;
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
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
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
    const uint id = QStringView(path).sliced(path.lastIndexOf(u'/') + 1).toUInt(&isNumber);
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
    // A widget's place is known without asking for its rectangle, which
    // costs more than all the rest.
    const QObject* owner = object.object();
    const bool placed = (owner != nullptr && owner->isWidgetType()) || !object.rect().isEmpty();
    return kind | (quint64{placed} << InterfaceTypes) |
           (static_cast<quint64>(object.role()) << (InterfaceTypes + 1));
}

// What Qt's adaptor declares for the object at a path. Objects of a kind
// share one reading of their introspection: building one costs more than
// answering most calls, and only the first object of each kind pays it.
const Declared& DeclaredAt(const QString& path, QAccessibleInterface* object,
                           QDBusVirtualObject& adaptor)
{
    static QHash<quint64, Declared> known;
    static const Declared nothing = Parse(QString());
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

// Every object has the Accessible interface, declared alike: its
// declaration is read once, from the application's.
const Declared& AccessibleDeclared(QDBusVirtualObject& adaptor)
{
    static const Declared application = Parse(adaptor.introspect(ApplicationPath));
    return application;
}

// Qt's adaptor answers these on every object, whether it declares their
// interface or not, and answers rightly: an object with no place on the
// screen, or no actions, has none to give. Their arguments are AT-SPI's
// (KnownCallTable).
const QSet<QString>& AnsweredEverywhere()
{
    static const QSet<QString> names{
        QStringLiteral("org.a11y.atspi.Component.Contains"),
        QStringLiteral("org.a11y.atspi.Component.GetAccessibleAtPoint"),
        QStringLiteral("org.a11y.atspi.Component.GetExtents"),
        QStringLiteral("org.a11y.atspi.Component.GetPosition"),
        QStringLiteral("org.a11y.atspi.Component.GetSize"),
        QStringLiteral("org.a11y.atspi.Component.GetLayer"),
        QStringLiteral("org.a11y.atspi.Component.GetMDIZOrder"),
        QStringLiteral("org.a11y.atspi.Component.GetAlpha"),
        QStringLiteral("org.a11y.atspi.Action.GetActions"),
        QStringLiteral("org.a11y.atspi.Action.GetName"),
        QStringLiteral("org.a11y.atspi.Action.GetLocalizedName"),
        QStringLiteral("org.a11y.atspi.Action.GetDescription"),
        QStringLiteral("org.a11y.atspi.Action.GetKeyBinding"),
        // Properties, as Properties.Get(ss) reads them: those AT-SPI gives
        // every object and the application. Qt's adaptor answers those it
        // has, declared or not (Qt 6.11 answers Locale and AccessibleId),
        // and refuses the rest itself; each is read by a method that takes
        // no arguments.
        QStringLiteral("org.a11y.atspi.Action.NActions"),
        QStringLiteral("org.a11y.atspi.Accessible.Name"),
        QStringLiteral("org.a11y.atspi.Accessible.Description"),
        QStringLiteral("org.a11y.atspi.Accessible.Parent"),
        QStringLiteral("org.a11y.atspi.Accessible.ChildCount"),
        QStringLiteral("org.a11y.atspi.Accessible.Locale"),
        QStringLiteral("org.a11y.atspi.Accessible.AccessibleId"),
        QStringLiteral("org.a11y.atspi.Accessible.HelpText"),
        QStringLiteral("org.a11y.atspi.Application.ToolkitName"),
        QStringLiteral("org.a11y.atspi.Application.Version"),
        QStringLiteral("org.a11y.atspi.Application.AtspiVersion"),
        QStringLiteral("org.a11y.atspi.Application.Id"),
    };
    return names;
}

// Whether a call of D-Bus's own interfaces is one that they define: the
// object's introspection, and the peer's ping and machine id.
bool StandardCallKnown(const QDBusMessage& call)
{
    static const QSet<QString> known{QStringLiteral("Introspect"), QStringLiteral("Ping"),
                                     QStringLiteral("GetMachineId")};
    return call.signature().isEmpty() && known.contains(call.member());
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
    const Declared& declared = interface == Accessible
                                   ? AccessibleDeclared(adaptor)
                                   : DeclaredAt(call.path(), ObjectAt(call.path()), adaptor);
    if (!declared.complete) {
        return Verdict::Pass;
    }
    const QString property = interface + u'.' + call.arguments().at(1).toString();
    // The registry sets the application's id, a whole number, and waits for
    // an answer, which Qt's adaptor never sends.
    if (set && property == ApplicationId) {
        const QVariant value = call.arguments().at(2).value<QDBusVariant>().variant();
        return value.metaType().id() == QMetaType::Int ? Verdict::PassAndAnswer : Verdict::Refuse;
    }
    const auto access = declared.properties.constFind(property);
    if (access != declared.properties.constEnd()) {
        return get || access->contains(QLatin1String("write")) ? Verdict::Pass : Verdict::Refuse;
    }
    if (get) {
        return AnsweredEverywhere().contains(property) ? Verdict::Pass : Verdict::NoSuchProperty;
    }
    return Verdict::Refuse;
}

// What an integer argument means, and so what it may be: an offset into
// the object's text, an index of its children, actions or selections, a
// coordinate, or one of AT-SPI's enumerations.
enum class Bound {
    Offset,
    Child,
    Action,
    Selection,
    Coordinate,
    CoordType,
    Boundary,
    Granularity,
    LocaleType,
    ScrollType
};

// A call of AT-SPI's published interfaces that Qt's adaptor answers, with
// its arguments, and what each integer among them means, in order.
struct KnownCall {
    const char* interface;  // after "org.a11y.atspi."
    const char* member;
    const char* signature;
    std::initializer_list<Bound> integers;
};

using B = Bound;

// AT-SPI's calls, as at-spi2-core's interfaces publish them, less those no
// object of the program answers (Table, Selection, Image, Document,
// Hyperlink, Collection) and Text's GetBoundedRanges, which Qt's adaptor
// never answers: a call of any other name or signature gets an error at
// once.
constexpr KnownCall KnownCallTable[] = {
    {"Accessible", "GetChildAtIndex", "i", {B::Child}},
    {"Accessible", "GetChildren", "", {}},
    {"Accessible", "GetIndexInParent", "", {}},
    {"Accessible", "GetRelationSet", "", {}},
    {"Accessible", "GetRole", "", {}},
    {"Accessible", "GetRoleName", "", {}},
    {"Accessible", "GetLocalizedRoleName", "", {}},
    {"Accessible", "GetState", "", {}},
    {"Accessible", "GetAttributes", "", {}},
    {"Accessible", "GetApplication", "", {}},
    {"Accessible", "GetInterfaces", "", {}},
    {"Application", "GetLocale", "u", {B::LocaleType}},
    {"Component", "Contains", "iiu", {B::Coordinate, B::Coordinate, B::CoordType}},
    {"Component", "GetAccessibleAtPoint", "iiu", {B::Coordinate, B::Coordinate, B::CoordType}},
    {"Component", "GetExtents", "u", {B::CoordType}},
    {"Component", "GetPosition", "u", {B::CoordType}},
    {"Component", "GetSize", "", {}},
    {"Component", "GetLayer", "", {}},
    {"Component", "GetMDIZOrder", "", {}},
    {"Component", "GrabFocus", "", {}},
    {"Component", "GetAlpha", "", {}},
    {"Component",
     "SetExtents",
     "iiiiu",
     {B::Coordinate, B::Coordinate, B::Coordinate, B::Coordinate, B::CoordType}},
    {"Component", "SetPosition", "iiu", {B::Coordinate, B::Coordinate, B::CoordType}},
    {"Component", "SetSize", "ii", {B::Coordinate, B::Coordinate}},
    {"Component", "ScrollTo", "u", {B::ScrollType}},
    {"Component", "ScrollToPoint", "uii", {B::CoordType, B::Coordinate, B::Coordinate}},
    {"Action", "GetDescription", "i", {B::Action}},
    {"Action", "GetName", "i", {B::Action}},
    {"Action", "GetLocalizedName", "i", {B::Action}},
    {"Action", "GetKeyBinding", "i", {B::Action}},
    {"Action", "GetActions", "", {}},
    {"Action", "DoAction", "i", {B::Action}},
    {"Text", "GetText", "ii", {B::Offset, B::Offset}},
    {"Text", "SetCaretOffset", "i", {B::Offset}},
    {"Text", "GetTextBeforeOffset", "iu", {B::Offset, B::Boundary}},
    {"Text", "GetTextAtOffset", "iu", {B::Offset, B::Boundary}},
    {"Text", "GetTextAfterOffset", "iu", {B::Offset, B::Boundary}},
    {"Text", "GetStringAtOffset", "iu", {B::Offset, B::Granularity}},
    {"Text", "GetCharacterAtOffset", "i", {B::Offset}},
    {"Text", "GetAttributeValue", "is", {B::Offset}},
    {"Text", "GetAttributes", "i", {B::Offset}},
    {"Text", "GetDefaultAttributes", "", {}},
    {"Text", "GetCharacterExtents", "iu", {B::Offset, B::CoordType}},
    {"Text", "GetOffsetAtPoint", "iiu", {B::Coordinate, B::Coordinate, B::CoordType}},
    {"Text", "GetNSelections", "", {}},
    {"Text", "GetSelection", "i", {B::Selection}},
    {"Text", "AddSelection", "ii", {B::Offset, B::Offset}},
    {"Text", "RemoveSelection", "i", {B::Selection}},
    {"Text", "SetSelection", "iii", {B::Selection, B::Offset, B::Offset}},
    {"Text", "GetRangeExtents", "iiu", {B::Offset, B::Offset, B::CoordType}},
    {"Text", "GetAttributeRun", "ib", {B::Offset}},
    {"Text", "GetDefaultAttributeSet", "", {}},
    {"Text", "ScrollSubstringTo", "iiu", {B::Offset, B::Offset, B::ScrollType}},
    {"Text",
     "ScrollSubstringToPoint",
     "iiuii",
     {B::Offset, B::Offset, B::CoordType, B::Coordinate, B::Coordinate}},
    {"EditableText", "SetTextContents", "s", {}},
    {"EditableText", "InsertText", "isi", {B::Offset, B::Offset}},
    {"EditableText", "CopyText", "ii", {B::Offset, B::Offset}},
    {"EditableText", "CutText", "ii", {B::Offset, B::Offset}},
    {"EditableText", "DeleteText", "ii", {B::Offset, B::Offset}},
    {"EditableText", "PasteText", "i", {B::Offset}},
};

// The table by interface and member, as a call names them.
const QHash<QString, const KnownCall*>& KnownCalls()
{
    static const auto byName = [] {
        QHash<QString, const KnownCall*> calls;
        for (const KnownCall& call : KnownCallTable) {
            calls.insert(QStringLiteral("org.a11y.atspi.") + QLatin1String(call.interface) + u'.' +
                             QLatin1String(call.member),
                         &call);
        }
        return calls;
    }();
    return byName;
}

// The most children an index may name on the object. Counting an object's
// accessible children costs as much as Qt's whole answer, so an index
// within a widget's own children, which are counted at no cost, is taken
// as it is (Qt's adaptor answers one that names no child as such), and a
// larger one is bounded by the children counted.
qint64 ChildrenAtMost(QAccessibleInterface* object, qint64 index)
{
    if (object == nullptr) {
        return 0;
    }
    const QObject* owner = object->object();
    if (owner != nullptr && owner->isWidgetType() && index <= owner->children().size()) {
        return owner->children().size();
    }
    return object->childCount();
}

// The least and the most an integer of a kind may be on an object, given
// its value. Counts and lengths are the object's own, and one past them,
// which Qt answers as past the end; coordinates are far beyond any screen.
std::pair<qint64, qint64> BoundsOf(Bound bound, QAccessibleInterface* object, qint64 value)
{
    const auto count = [](qint64 n) { return std::pair<qint64, qint64>{-1, n + 1}; };
    QAccessibleTextInterface* text = object != nullptr ? object->textInterface() : nullptr;
    QAccessibleActionInterface* actions = object != nullptr ? object->actionInterface() : nullptr;
    constexpr qint64 Far = qint64{1} << 24;
    switch (bound) {
    case Bound::Offset:
        return count(text != nullptr ? text->characterCount() : 0);
    case Bound::Child:
        return count(ChildrenAtMost(object, value));
    case Bound::Action:
        return count(actions != nullptr ? actions->actionNames().size() : 0);
    case Bound::Selection:
        return count(text != nullptr ? text->selectionCount() : 0);
    case Bound::Coordinate:
        return {-Far, Far};
    case Bound::CoordType:
        return {0, 2};  // screen, window, parent
    case Bound::Boundary:
        return {0, 6};  // character .. line end
    case Bound::Granularity:
        return {0, 4};  // character .. paragraph
    case Bound::LocaleType:
        return {0, 5};  // messages .. time
    case Bound::ScrollType:
        return {0, 6};  // top left .. anywhere
    }
    return {0, 0};
}

// Bounds each integer argument of a known call by its meaning, in place:
// Qt's adaptor walks offsets and counts as it is given them, and never
// sees one beyond what the object has. Whether every one was in bounds.
bool Bounded(const KnownCall& known, QAccessibleInterface* object, QList<QVariant>& arguments)
{
    bool within = true;
    const Bound* bound = known.integers.begin();
    for (QVariant& argument : arguments) {
        const auto type = argument.metaType().id();
        if ((type != QMetaType::Int && type != QMetaType::UInt) || bound == known.integers.end()) {
            continue;
        }
        const qint64 value =
            type == QMetaType::Int ? qint64{argument.toInt()} : qint64{argument.toUInt()};
        const auto [least, most] = BoundsOf(*bound++, object, value);
        const qint64 kept = std::clamp(value, least, most);
        if (kept != value) {
            within = false;
            argument = type == QMetaType::Int ? QVariant(static_cast<int>(kept))
                                              : QVariant(static_cast<uint>(kept));
        }
    }
    return within;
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
Verdict VerdictOn(const QDBusMessage& call, QDBusVirtualObject& adaptor, QList<QVariant>& arguments)
{
    arguments = call.arguments();
    if (call.interface() == Introspectable || call.interface() == Peer) {
        return StandardCallKnown(call) ? Verdict::Pass : Verdict::Refuse;
    }
    if (call.interface() == Properties) {
        return PropertyVerdict(call, adaptor);
    }
    const KnownCall* known = KnownCalls().value(call.interface() + u'.' + call.member());
    if (known != nullptr && call.signature() != QLatin1String(known->signature)) {
        known = nullptr;
    }
    QAccessibleInterface* object = ObjectAt(call.path());
    if (call.interface() == Accessible) {
        if (object == nullptr) {
            return Verdict::NotThere;
        }
        if (known == nullptr) {
            return Verdict::Refuse;
        }
        Bounded(*known, object, arguments);
        return Verdict::Pass;
    }
    const Declared& declared = DeclaredAt(call.path(), object, adaptor);
    if (!declared.complete) {
        return Verdict::Pass;
    }
    if (!declared.interfaces.contains(call.interface()) &&
        !AnsweredEverywhere().contains(call.interface() + u'.' + call.member())) {
        return Verdict::NotThere;
    }
    if (known == nullptr) {
        return Verdict::Refuse;
    }
    const bool within = Bounded(*known, object, arguments);
    // Qt's adaptor walks every offset of a range it is asked the extents
    // of: one beyond the text is refused rather than bounded, as the
    // answer for a bounded one would be another range's.
    if (!within && call.interface() == Text && call.member() == QLatin1String("GetRangeExtents")) {
        return Verdict::Refuse;
    }
    return Verdict::Pass;
}

}  // namespace velmarin
