/*
 * Tracks the widths of a top-level window's frame and emits Change() whenever a reading differs
 * from the one kept. The window's own event filter rereads on Show, and on Move and Resize only
 * when there is no X11 filter. Under X11 the nested filter watches property notices for the
 * frame-extents atom and queues a reread. lit() asks the X11 filter when there is one and
 * otherwise compares Qt's frame and client geometry; relit() stores and signals only a present,
 * new value.
 */
#include "CadreFenetre.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if defined(RAVLIN_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// Under X11 the window manager writes the frame into the window's _NET_FRAME_EXTENTS property;
// its change notice says when to read it again.
class CadreFenetre::FiltreX11 : public QAbstractNativeEventFilter {
public:
    FiltreX11(CadreFenetre& cadre, xcb_connection_t* connexion) : cadre_(cadre), connexion_(connexion)
    {
        static const char kNom[] = "_NET_FRAME_EXTENTS";
        // The atom is interned once; if the reply fails the atom stays XCB_ATOM_NONE, and both the
        // filter and lit() then report nothing.
        const xcb_intern_atom_cookie_t demande = xcb_intern_atom(connexion_, 0, std::strlen(kNom), kNom);
        if (xcb_intern_atom_reply_t* reponse = xcb_intern_atom_reply(connexion_, demande, nullptr)) {
            atome_ = reponse->atom;
            std::free(reponse);
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FiltreX11() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (atome_ == XCB_ATOM_NONE || type != "xcb_generic_event_t")
            return false;
        const auto* evenement = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of response_type marks an event sent by another client, so it is masked off
        // before the type is compared.
        if ((evenement->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* propriete = reinterpret_cast<const xcb_property_notify_event_t*>(evenement);
        if (propriete->atom == atome_ && propriete->window == fenetreX())
            // Read once Qt has taken the events that came with it.
            QMetaObject::invokeMethod(&cadre_, [c = &cadre_] { c->relit(); }, Qt::QueuedConnection);
        return false;
    }

    std::optional<QMargins> lit() const
    {
        const xcb_window_t id = fenetreX();
        if (atome_ == XCB_ATOM_NONE || id == XCB_WINDOW_NONE)
            return std::nullopt;
        const xcb_get_property_cookie_t demande =
            xcb_get_property(connexion_, 0, id, atome_, XCB_ATOM_CARDINAL, 0, 4);
        xcb_get_property_reply_t* reponse = xcb_get_property_reply(connexion_, demande, nullptr);
        if (!reponse)
            return std::nullopt;
        std::optional<QMargins> marges;
        if (reponse->type == XCB_ATOM_CARDINAL && reponse->format == 32 &&
            xcb_get_property_value_length(reponse) == 16) {
            // The property's order differs from QMargins' left, top, right, bottom, hence indices
            // 0, 2, 1, 3: extents 2, 2, 30, 4 give QMargins(2, 30, 2, 4).
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reponse));
            // Left, right, top, bottom.
            marges = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                              static_cast<int>(v[3]));
        }
        std::free(reponse);
        return marges;
    }

private:
    xcb_window_t fenetreX() const
    {
        const QWindow* w = cadre_.fenetre_.windowHandle();
        // Before the native window exists the id is XCB_WINDOW_NONE, which matches no notice and
        // makes lit() give nothing.
        return w && w->handle() ? static_cast<xcb_window_t>(w->winId()) : xcb_window_t{XCB_WINDOW_NONE};
    }

    CadreFenetre& cadre_;
    xcb_connection_t* connexion_;
    xcb_atom_t atome_ = XCB_ATOM_NONE;
};
#else
class CadreFenetre::FiltreX11 {
public:
    std::optional<QMargins> lit() const { return std::nullopt; }
};
#endif

// Parented to the watched window, so it is deleted with it; the X11 filter is made only when the
// application has an X11 connection.
CadreFenetre::CadreFenetre(QWidget& fenetre) : QObject(&fenetre), fenetre_(fenetre)
{
#if defined(RAVLIN_XCB) && QT_CONFIG(xcb)
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        if (x11->connection())
            filtre_ = std::make_unique<FiltreX11>(*this, x11->connection());
#endif
    fenetre_.installEventFilter(this);
}

CadreFenetre::~CadreFenetre() = default;

bool CadreFenetre::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == &fenetre_) {
        switch (event->type()) {
        case QEvent::Show:
            // A window being shown is always reread, with or without the X11 filter.
            relit();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // Without the window manager's own report, the frame shows in Qt's geometry only.
            if (!filtre_)
                relit();
            break;
        default:
            break;
        }
    }
    // The event is never consumed, so the window still handles it as usual.
    return QObject::eventFilter(objet, event);
}

std::optional<QMargins> CadreFenetre::lit() const
{
    if (filtre_)
        return filtre_->lit();
    if (!fenetre_.isVisible())
        return std::nullopt;
    const QRect cadre = fenetre_.frameGeometry();
    const QRect client = fenetre_.geometry();
    if (cadre == client)
        return std::nullopt;
    // Each side is the gap between the frame and client rectangles: frame (0,0)-(809,629) around
    // client (4,30)-(805,625) gives 4, 30, 4, 4.
    return QMargins(client.left() - cadre.left(), client.top() - cadre.top(), cadre.right() - client.right(),
                    cadre.bottom() - client.bottom());
}

void CadreFenetre::relit()
{
    // A window no longer managed keeps the frame last reported for it.
    const std::optional<QMargins> marges = lit();
    // An equal reading emits nothing, so listeners rerun only on a real difference.
    if (!marges || marges == marges_)
        return;
    marges_ = marges;
    emit Change();
}
