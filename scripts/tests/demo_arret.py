#!/usr/bin/env python3
"""scripts/demo setup and scripts/demo uploader leave nothing running behind them: closing the
program, or stopping the script with SIGTERM or Ctrl+C (SIGINT to its process group), ends the
simulator too. The programs run offscreen from an existing build folder.

usage: demo_arret.py <scripts/demo> <folder of the programs and simulators>
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

DEMO, BIN = (os.path.abspath(a) for a in sys.argv[1:3])
ATTENTE = 60.0
# scripts/demo argument, program, simulator (process names as the kernel keeps them).
CAS = [("setup", "KORVANET-Setup", "sim_basestation"), ("uploader", "Marup", "sim_loader")]


class Echec(Exception):
    pass


def attendre(condition, quoi):
    fin = time.monotonic() + ATTENTE
    while True:
        valeur = condition()
        if valeur:
            return valeur
        if time.monotonic() > fin:
            raise Echec("timed out waiting for " + quoi)
        time.sleep(0.05)


def processus():
    """pid -> (parent, name, state) of every process, zombies counted as gone."""
    table = {}
    for p in os.listdir("/proc"):
        if not p.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % p) as f:
                stat = f.read()
        except OSError:
            continue
        nom = stat[stat.index("(") + 1:stat.rindex(")")]
        champs = stat[stat.rindex(")") + 2:].split()
        if champs[0] != "Z":
            table[int(p)] = (int(champs[1]), nom)
    return table


def descendants(racine):
    table = processus()
    trouves, pile = {}, [racine]
    while pile:
        parent = pile.pop()
        for pid, (ppid, nom) in table.items():
            if ppid == parent and pid not in trouves:
                trouves[pid] = nom
                pile.append(pid)
    return trouves


def vivant(pid):
    return pid in processus()


def un_cas(argument, programme, simulateur, arret):
    env = dict(os.environ, RAVLIN_DEMO_BIN=BIN, QT_QPA_PLATFORM="offscreen")
    with tempfile.TemporaryDirectory(prefix="ravlin-demo-") as dossier:
        # The programs' settings and logs stay in this run's folder.
        env["XDG_CONFIG_HOME"] = os.path.join(dossier, "config")
        env["RAVLIN_DATA_DIR"] = os.path.join(dossier, "etat")
        script = subprocess.Popen(["bash", DEMO, argument], env=env, start_new_session=True,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        restes = []
        try:
            def les_deux():
                d = descendants(script.pid)
                p = [pid for pid, nom in d.items() if nom == programme]
                s = [pid for pid, nom in d.items() if nom == simulateur]
                return (p[0], s[0]) if p and s else None
            pid_programme, pid_simulateur = attendre(les_deux, "%s and %s to run" % (programme, simulateur))
            restes += [pid_programme, pid_simulateur]
            if arret == "program closes":
                os.kill(pid_programme, signal.SIGTERM)
            elif arret == "SIGTERM":
                os.kill(script.pid, signal.SIGTERM)
            else:
                os.killpg(script.pid, signal.SIGINT)
            try:
                script.wait(timeout=ATTENTE)
            except subprocess.TimeoutExpired:
                raise Echec("scripts/demo %s still runs after: %s" % (argument, arret))
            for pid, nom in ((pid_programme, programme), (pid_simulateur, simulateur)):
                if vivant(pid):
                    raise Echec("%s still runs after scripts/demo %s ended (%s)" % (nom, argument, arret))
        finally:
            for pid in restes + list(descendants(script.pid)):
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
            if script.poll() is None:
                script.kill()
                script.wait()


def main():
    echecs = []
    for argument, programme, simulateur in CAS:
        for arret in ("program closes", "SIGTERM", "SIGINT"):
            try:
                un_cas(argument, programme, simulateur, arret)
                print("ok: scripts/demo %s, %s" % (argument, arret))
            except Echec as e:
                echecs.append(str(e))
                print("FAILED: " + str(e))
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())
