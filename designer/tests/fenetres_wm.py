#!/usr/bin/env python3
"""The designer on a desktop: Xvfb with the openbox window manager, driven by xdotool and checked
with the window system's own geometry and stacking order. Every window opens whole on the screen,
title bar included; questions open above the topmost terminal window; the terminal window's frame
leaves the toolbar free; a document named on the command line shows its chart; started with a
document of each 8- and 20-line model, several times over, the terminal window's frame stands at
the main window's left edge just under the toolbar with its model's whole size, and stays so after
a model change. Every wait is on what the window system reports, never on a fixed time.

usage: fenetres_wm.py <Generator> <capture_ecran> <document_essai>
With RAVLIN_SHOTS set to a folder, the screenshots are kept there as PNG files.
"""
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

GENERATEUR, CAPTURE, DOCUMENT = (os.path.abspath(a) for a in sys.argv[1:4])
ECRAN = (1280, 1024)
FOND_GRAPHE = (0, 128, 128)
BOITE = (230, 230, 240)
# Centre of the key "0" on the terminal window of the default model, in its client pixels.
TOUCHE_ZERO = (104, 397)
ATTENTE = 20.0
# Bound of one call of a tool (a screenshot of a loaded machine's display can take seconds).
OUTIL = 60.0
# Outer size in twips of the terminal window of the models 5 to 8.
TAILLES = {5: (3300, 8145), 6: (3150, 9000), 7: (3150, 9000), 8: (3300, 9100)}
# Place of each model code in the terminal menu.
RANG_MENU = {1: 1, 2: 2, 3: 3, 4: 4, 5: 5, 6: 6, 8: 7, 7: 8}
# The model each of those starts changes to afterwards.
SUIVANT = {5: 6, 6: 8, 7: 5, 8: 7}
DEMARRAGES = 3


class Echec(Exception):
    pass


def attendre(condition, quoi, delai=ATTENTE):
    fin = time.monotonic() + delai
    while True:
        valeur = condition()
        if valeur:
            return valeur
        if time.monotonic() > fin:
            raise Echec("timed out waiting for " + quoi)
        time.sleep(0.1)


class Bureau:
    """A virtual display with a window manager, and the designer started on it."""

    def __init__(self):
        self.dossier = tempfile.mkdtemp(prefix="ravlin-wm-")
        self.processus = []
        self.generateur = None

    def ouvrir(self):
        lecture, ecriture = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(ecriture), "-screen", "0", "%dx%dx24" % ECRAN, "-nolisten", "tcp"],
            pass_fds=[ecriture], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processus.append(xvfb)
        os.close(ecriture)
        # Xvfb writes the number of the free display it took once it is ready.
        numero = b""
        fin = time.monotonic() + ATTENTE
        while not numero.endswith(b"\n"):
            pret, _, _ = select.select([lecture], [], [], max(0.0, fin - time.monotonic()))
            morceau = os.read(lecture, 16) if pret else b""
            if not morceau:
                os.close(lecture)
                raise Echec("Xvfb did not start")
            numero += morceau
        os.close(lecture)
        self.env = dict(os.environ)
        for nom in ("XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"):
            chemin = os.path.join(self.dossier, nom.lower())
            os.makedirs(chemin, mode=0o700)
            self.env[nom] = chemin
        self.env.update(DISPLAY=":" + numero.decode().strip(), QT_QPA_PLATFORM="xcb")
        # The programs are ended from outside: what they hold then is no leak.
        self.env["ASAN_OPTIONS"] = self.env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        self.processus.append(subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        attendre(lambda: "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"), "openbox")

    def fermer(self):
        self.arreterGenerateur()
        for p in reversed(self.processus):
            arreter(p)
        shutil.rmtree(self.dossier, ignore_errors=True)

    def x(self, *commande):
        r = subprocess.run(commande, env=self.env, capture_output=True, text=True, timeout=OUTIL)
        return r.stdout

    # ---- the designer ----

    def demarrer(self, *arguments):
        self.arreterGenerateur()
        self.journal = open(os.path.join(self.dossier, "generator.log"), "w")
        self.generateur = subprocess.Popen([GENERATEUR, *arguments], cwd=self.dossier, env=self.env,
                                           stdout=self.journal, stderr=subprocess.STDOUT)
        self.principale = attendre(lambda: self.fenetreEtat("_NET_WM_STATE_MAXIMIZED_VERT"),
                                   "the main window", 60)
        self.lecteur = attendre(lambda: self.fenetreEtat("_NET_WM_STATE_ABOVE"), "the terminal window", 60)
        self.stable()

    def arreterGenerateur(self):
        if self.generateur:
            arreter(self.generateur)
            self.journal.close()
            self.generateur = None

    def fenetres(self):
        """The designer's shown windows, bottom to top."""
        texte = self.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
        return [w for w in re.findall(r"0x[0-9a-f]+", texte)
                if self.pid(w) == self.generateur.pid and "IsViewable" in self.x("xwininfo", "-id", w)]

    def pid(self, w):
        trouve = re.search(r"= (\d+)", self.x("xprop", "-id", w, "_NET_WM_PID"))
        return int(trouve.group(1)) if trouve else None

    def etats(self, w):
        return self.x("xprop", "-id", w, "_NET_WM_STATE")

    def fenetreEtat(self, etat):
        return next((w for w in self.fenetres() if etat in self.etats(w)), None)

    def nouvelle(self, quoi, avant):
        return attendre(lambda: next((w for w in self.fenetres() if w not in avant), None), quoi)

    def client(self, w):
        """The window's client area: (left, top, right, bottom); None for a window gone."""
        info = self.x("xwininfo", "-id", w)
        valeurs = [re.search(nom + r":\s+(-?\d+)", info) for nom in ("Absolute upper-left X", "Absolute upper-left Y",
                                                                     "Width", "Height")]
        if not all(valeurs):
            return None
        x, y, largeur, hauteur = (int(v.group(1)) for v in valeurs)
        return (x, y, x + largeur, y + hauteur)

    def cadre(self, w):
        """The window's frame, decorations included: (left, top, right, bottom)."""
        c = self.client(w)
        if not c:
            return None
        l, r, t, b = [int(v) for v in re.findall(r"\d+", self.x("xprop", "-id", w, "_NET_FRAME_EXTENTS"))[:4]] or [0] * 4
        return (c[0] - l, c[1] - t, c[2] + r, c[3] + b)

    def encadree(self, w):
        return bool(re.search(r"= \d+, \d+, \d+, \d+", self.x("xprop", "-id", w, "_NET_FRAME_EXTENTS")))

    def stable(self):
        """Waits until the window manager has framed the designer's windows and stopped moving them."""
        dernier = [None]

        def immobile():
            fenetres = self.fenetres()
            etat = [(w, self.cadre(w)) for w in fenetres]
            pareil = etat == dernier[0] and all(self.encadree(w) for w in fenetres)
            dernier[0] = etat
            return pareil
        attendre(immobile, "the windows to settle")

    def active(self):
        trouve = re.search(r"window id # (0x[0-9a-f]+)", self.x("xprop", "-root", "_NET_ACTIVE_WINDOW"))
        return int(trouve.group(1), 16) if trouve else None

    def touches(self, w, *touches):
        self.x("xdotool", "windowactivate", "--sync", w)
        attendre(lambda: self.active() == int(w, 16), "the window to take the focus")
        for t in touches:
            self.x("xdotool", "key", t)

    def essayer(self, action, condition, quoi):
        """A key pressed just as a window takes the focus can be lost: pressed again then."""
        for essai in range(5):
            action()
            try:
                return attendre(condition, quoi, 3)
            except Echec:
                if essai == 4:
                    raise

    def menu(self, ouverture, *touches):
        """Opens a menu of the main window with its key, then goes on with the other keys."""
        def montrees():
            return set(self.x("xdotool", "search", "--onlyvisible", "--pid", str(self.generateur.pid)).split())
        avant = montrees()
        self.essayer(lambda: self.touches(self.principale, ouverture), lambda: montrees() - avant, "a menu")
        self.touches(self.principale, *touches)

    def fermerFenetre(self, w, touche="alt+F4"):
        """Closes a window as its close box does (openbox's Alt+F4), or with a key of its own."""
        def appuie():
            if w in self.fenetres():
                self.touches(w, touche)
        self.essayer(appuie, lambda: w not in self.fenetres(), "a window to close")

    def capture(self, nom):
        chemin = os.path.join(self.dossier, "ecran.ppm")
        subprocess.run([CAPTURE, chemin], env=self.env, check=True, timeout=OUTIL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        garde = os.environ.get("RAVLIN_SHOTS")
        if garde:
            subprocess.run([CAPTURE, os.path.join(garde, nom + ".png")], env=self.env, timeout=OUTIL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return Image(chemin)


class Image:
    def __init__(self, chemin):
        with open(chemin, "rb") as f:
            donnees = f.read()
        entete = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", donnees)
        if not entete:
            raise Echec("unreadable screenshot")
        self.largeur, self.hauteur = int(entete.group(1)), int(entete.group(2))
        self.pixels = donnees[entete.end():]

    def pixel(self, x, y):
        i = 3 * (y * self.largeur + x)
        return tuple(self.pixels[i:i + 3])

    def compte(self, couleur, zone, sauf):
        n = 0
        motif = bytes(couleur)
        for y in range(max(zone[1], 0), min(zone[3], self.hauteur)):
            for x in range(max(zone[0], 0), min(zone[2], self.largeur)):
                if not dedans((x, y), sauf) and self.pixels[3 * (y * self.largeur + x):3 * (y * self.largeur + x) + 3] == motif:
                    n += 1
        return n


def dedans(point, rect):
    return rect[0] <= point[0] < rect[2] and rect[1] <= point[1] < rect[3]


def arreter(p):
    if p.poll() is None:
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


resultats = {"passed": 0, "failed": 0}


def verifie(condition, quoi, detail=""):
    if condition:
        resultats["passed"] += 1
        print("ok:", quoi)
    else:
        resultats["failed"] += 1
        print("FAILED:", quoi, detail)


def entiere(bureau, w, nom):
    c = bureau.cadre(w)
    verifie(c[0] >= 0 and c[1] >= 0 and c[2] <= ECRAN[0] and c[3] <= ECRAN[1],
            nom + " whole on the screen, title bar included", "frame %s" % (c,))


def hautGraphe(bureau, image):
    """The first row of the chart under the toolbar, read where no other window covers it."""
    p = bureau.client(bureau.principale)
    x = p[2] - 40
    for y in range(p[1], p[3]):
        if image.pixel(x, y) == FOND_GRAPHE:
            return y
    return None


def pixels(twips):
    return (twips + 7) // 15


def cadreVoulu(bureau, modele):
    """Where the terminal window's frame belongs: at the main window's left edge, its top at the
    top of the chart (never above 924 twips), with the model's outer size."""
    haut = attendre(lambda: hautGraphe(bureau, bureau.capture("chart")), "the chart")
    gauche, haut = bureau.cadre(bureau.principale)[0], max(haut, pixels(924))
    largeur, hauteur = (pixels(t) for t in TAILLES[modele])
    return (gauche, haut, gauche + largeur, haut + hauteur)


def enPlace(bureau, modele, quand):
    """Waits for the terminal window's frame to stand where it belongs."""
    voulu = cadreVoulu(bureau, modele)
    try:
        attendre(lambda: bureau.cadre(bureau.lecteur) == voulu, "the terminal window's frame")
        verifie(True, "the terminal window placed with its whole size " + quand)
    except Echec:
        verifie(False, "the terminal window placed with its whole size " + quand,
                "frame %s, expected %s" % (bureau.cadre(bureau.lecteur), voulu))


def barreHaut(bureau, image):
    haut = hautGraphe(bureau, image)
    if haut is None:
        raise Echec("no chart on the main window")
    return haut


def barreLibre(bureau, image, quand):
    haut = barreHaut(bureau, image)
    c = bureau.cadre(bureau.lecteur)
    verifie(c[1] >= haut, "the terminal window's frame below the toolbar " + quand,
            "frame top %d, toolbar ends at %d" % (c[1], haut))


def dessus(bureau, question, nom):
    ordre = bureau.fenetres()
    verifie(ordre.index(question) > ordre.index(bureau.lecteur), nom + " above the terminal window",
            "stacking %s" % ordre)
    transitoire = re.findall(r"0x[0-9a-f]+", bureau.x("xprop", "-id", question, "WM_TRANSIENT_FOR"))
    verifie(transitoire and int(transitoire[0], 16) in (int(bureau.principale, 16), int(bureau.lecteur, 16)),
            nom + " transient for the window that asked", "WM_TRANSIENT_FOR %s" % transitoire)


def boites(image, zone, sauf):
    """The first two chart boxes of the top row: (x, y) points inside each."""
    for y in range(zone[1], zone[3]):
        xs = [x for x in range(zone[0], zone[2]) if not dedans((x, y), sauf) and image.pixel(x, y) == BOITE]
        if len(xs) > 20:
            y += 12
            runs, debut = [], None
            for x in range(zone[0], zone[2] + 1):
                pleine = x < zone[2] and image.pixel(x, y) == BOITE
                if pleine and debut is None:
                    debut = x
                if not pleine and debut is not None:
                    if x - debut > 20:
                        runs.append(((debut + x) // 2, y))
                    debut = None
            return runs[:2]
    return []


def captureQuand(bureau, nom, condition, quoi):
    """A screenshot taken once the designer has drawn what the condition looks for."""
    def prise():
        image = bureau.capture(nom)
        return image if condition(image) else None
    return attendre(prise, quoi)


def boitesVisibles(bureau, image):
    haut = hautGraphe(bureau, image)
    if haut is None:
        return []
    p = bureau.client(bureau.principale)
    return boites(image, (p[0], haut, p[2] - 30, p[3] - 30), bureau.cadre(bureau.lecteur))


def depart(bureau, langue):
    bureau.demarrer()
    image = captureQuand(bureau, "start-" + langue, lambda i: len(boitesVisibles(bureau, i)) >= 2,
                         "the chart drawn at start")
    entiere(bureau, bureau.principale, "the main window (%s)" % langue)
    entiere(bureau, bureau.lecteur, "the terminal window (%s)" % langue)
    barreLibre(bureau, image, "at start (%s)" % langue)
    return image


def ouvre(bureau, nom, capture, action, auDessus=False, fermeture="alt+F4"):
    """Opens a window by action, pictures it, checks it whole (and above the terminal window),
    and closes it."""
    avant = bureau.fenetres()
    action()
    w = bureau.nouvelle(nom, avant)
    bureau.stable()
    bureau.capture(capture)
    entiere(bureau, w, nom)
    if auDessus:
        dessus(bureau, w, nom)
    bureau.fermerFenetre(w, fermeture)


def changeModele(bureau, modele):
    """Chooses the model in the terminal menu, confirming the change when the designer asks."""
    avant = bureau.fenetres()
    bureau.menu("alt+t", *["Down"] * (RANG_MENU[modele] - 1), "Return")
    voulu = cadreVoulu(bureau, modele)

    def fait():
        nouvelles = [w for w in bureau.fenetres() if w not in avant]
        if nouvelles:
            bureau.fermerFenetre(nouvelles[0], "Return")
            return False
        return bureau.cadre(bureau.lecteur) == voulu
    try:
        attendre(fait, "the model change")
    except Echec:
        pass


def demarrages(bureau):
    """Starts with a document of each 8- and 20-line model, several times over: the terminal
    window's place and size may not hang on how fast the window manager frames the windows. The
    first start of each model goes on to another model."""
    for tour in range(DEMARRAGES):
        for modele in sorted(TAILLES):
            chemin = os.path.join(bureau.dossier, "modele%d.ecr" % modele)
            if not os.path.exists(chemin):
                subprocess.run([DOCUMENT, chemin, str(modele)], check=True, timeout=OUTIL)
            bureau.demarrer('"%s"' % chemin)
            quand = "with a model %d document (start %d)" % (modele, tour + 1)
            enPlace(bureau, modele, quand)
            if tour == 0:
                suivant = SUIVANT[modele]
                changeModele(bureau, suivant)
                enPlace(bureau, suivant, "after the change to model %d %s" % (suivant, quand))


def scenario(bureau):
    image = depart(bureau, "en")

    # About, from the "?" menu: the last one, reached from File.
    ouvre(bureau, "the About window", "about", lambda: bureau.menu("alt+f", "Left", "Return"))

    # A link drawn from box 1 to box 2 with Ctrl held opens the transition-key dialog.
    (x1, y1), (x2, y2) = boitesVisibles(bureau, image)

    def lien():
        bureau.x("xdotool", "mousemove", "--sync", str(x1), str(y1))
        bureau.x("xdotool", "keydown", "ctrl")
        bureau.x("xdotool", "mousedown", "1")
        for i in range(1, 11):
            bureau.x("xdotool", "mousemove", "--sync", str(x1 + (x2 - x1) * i // 10), str(y1))
        bureau.x("xdotool", "mouseup", "1")
        bureau.x("xdotool", "keyup", "ctrl")

    ouvre(bureau, "the transition-key dialog", "transition-key-dialog", lien)

    # The next-screen prompt, from a right click on a key of the terminal window.
    ouvre(bureau, "the next-screen prompt", "next-screen-prompt",
          lambda: bureau.x("xdotool", "mousemove", "--window", bureau.lecteur, *map(str, TOUCHE_ZERO), "click", "3"),
          auDessus=True)

    # Documents of the 8- and 20-line families named on the command line.
    for modele in (5, 6):
        chemin = os.path.join(bureau.dossier, "modele%d.ecr" % modele)
        subprocess.run([DOCUMENT, chemin, str(modele)], check=True, timeout=OUTIL)
        bureau.demarrer('"%s"' % chemin)
        p = bureau.client(bureau.principale)

        def pixelsBoites(image):
            haut = hautGraphe(bureau, image)
            return image.compte(BOITE, (p[0], haut, p[2], p[3]), bureau.cadre(bureau.lecteur)) if haut else 0
        try:
            image = captureQuand(bureau, "model%d-command-line" % modele, lambda i: pixelsBoites(i) > 5000,
                                 "the chart drawn")
            verifie(True, "the chart of a model %d document named on the command line drawn" % modele)
        except Echec:
            image = bureau.capture("model%d-command-line" % modele)
            verifie(False, "the chart of a model %d document named on the command line drawn" % modele,
                    "%d pixels of boxes" % pixelsBoites(image))
        entiere(bureau, bureau.principale, "the main window with a model %d document" % modele)
        barreLibre(bureau, image, "with a model %d document" % modele)

    # Back to the 4-line model: the change is confirmed first.
    ouvre(bureau, "the model-change confirmation", "model-change-confirmation",
          lambda: bureau.menu("alt+t", "Down", "Down", "Return"), auDessus=True, fermeture="Return")
    bureau.stable()
    entiere(bureau, bureau.lecteur, "the terminal window after a model change")
    barreLibre(bureau, captureQuand(bureau, "after-model-change", lambda i: hautGraphe(bureau, i) is not None,
                                    "the chart after a model change"), "after a model change")

    demarrages(bureau)

    # French from the Options menu (the one before "?"), which tells that it applies at the next start.
    avant = bureau.fenetres()
    bureau.menu("alt+f", "Left", "Left", "Return")
    bureau.fermerFenetre(bureau.nouvelle("the notice of the language change", avant), "Return")
    depart(bureau, "fr")


def main():
    for outil in ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo"):
        if not shutil.which(outil):
            print("missing tool:", outil, "(scripts/deps installs it)")
            return 1
    # Ended from outside (a time limit), the displays and programs started here still end.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    bureau = Bureau()
    try:
        bureau.ouvrir()
        scenario(bureau)
    except (Echec, subprocess.SubprocessError) as e:
        resultats["failed"] += 1
        print("FAILED:", e)
        if bureau.generateur:
            print("windows:", [(w, bureau.cadre(w)) for w in bureau.fenetres()])
            with open(bureau.journal.name) as journal:
                print("the designer's output:", journal.read()[-2000:])
    finally:
        bureau.fermer()
    print("%d passed, %d failed" % (resultats["passed"], resultats["failed"]))
    return 1 if resultats["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
