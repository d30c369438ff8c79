#!/usr/bin/env python3
"""Makes a set of N application files from one filled application, for trying and measuring
`wzt zestawienie`: varied applicants, task titles, periods and amounts, every value set through
`wzt ustaw` (so every file is one the program itself saved, with its checksum), and planted
defects: damaged files, files with a wrong checksum, files that are no applications at all, and
sound files whose verification finds errors (a wrong NIP, no town).

    scripts/make-applications.py WYPEŁNIONY.wzt FOLDER N [--wady 0.1] [--ziarno 1] [--rozne V]
                                 [--wzt build/src/cli/wzt] [-j 2]

A filled application with any number of tasks is saved by build/tests/cli/wzt_filled_application
(PLIK.wzt [LICZBA_ZADAŃ]). FOLDER receives wniosek-00001.wzt ... and spis.json, which says of every
file what it should show: {"plik", "wada": null | "uszkodzony" | "bledna_suma" | "nie_wniosek",
"bledy_weryfikacji", "nazwa", ...}. With --rozne V only V applications are made through `wzt ustaw` and the rest are
copies of them under their own names (the register's work does not depend on the names), which
makes large sets quickly. Put large sets under /tmp, not into the repository.
"""

import argparse
import base64
import concurrent.futures
import json
import os
import random
import re
import shutil
import subprocess
import sys

ADJECTIVES = ["Zielona", "Otwarta", "Wspólna", "Śląska", "Mazurska", "Żółta", "Pomocna", "Cicha", "Jasna", "Łagodna"]
NOUNS = ["Przystań", "Droga", "Szansa", "Dłoń", "Przyszłość", "Łąka", "Nadzieja", "Iskra", "Zatoka", "Więź"]
TOWNS = ["Gdańsk", "Łódź", "Kraków", "Zielona Góra", "Białystok", "Żywiec", "Ełk", "Świdnica", "Poznań", "Olsztyn"]
VOIVODESHIPS = ["dolnośląskie", "kujawsko-pomorskie", "lubelskie", "lubuskie", "łódzkie", "małopolskie",
                "mazowieckie", "opolskie", "podkarpackie", "podlaskie", "pomorskie", "śląskie",
                "świętokrzyskie", "warmińsko-mazurskie", "wielkopolskie", "zachodniopomorskie"]
# The choices of the period list as the built-in configuration words them.
PERIODS = {3: "3 okresy, łącznie od 1 stycznia 2010 roku do 31 marca 2012 roku",
           4: "4 okresy, łącznie od 1 stycznia 2010 roku do 31 marca 2013 roku"}
DEFECTS = ["uszkodzony", "bledna_suma", "nie_wniosek", "bledy_weryfikacji"]


def with_check_digit(digits, weights, modulus=11):
    """The digits followed by their check digit, or None where the weights give 10."""
    check = sum(int(d) * w for d, w in zip(digits, weights)) % modulus
    return None if check == 10 else digits + str(check)


def random_nip(rng):
    while True:
        nip = with_check_digit("".join(rng.choice("123456789") for _ in range(9)), [6, 5, 7, 2, 3, 4, 5, 6, 7])
        if nip:
            return f"{nip[:3]}-{nip[3:6]}-{nip[6:8]}-{nip[8:]}"


def random_regon(rng):
    regon = with_check_digit("".join(rng.choice("0123456789") for _ in range(8)), [8, 9, 2, 3, 4, 5, 6, 7])
    return regon or random_regon(rng)


def amount(rng):
    return f"{rng.randint(0, 250000)},{rng.randint(0, 99):02d} zł"


def task_count(wzt, path):
    out = subprocess.run([wzt, "wypisz", "--json", path], capture_output=True, check=True, text=True).stdout
    for line in out.splitlines():
        field = json.loads(line)
        if field["id"] == "Zadania_Count":
            return int(field["wartosc"])
    raise SystemExit(f"{path}: brak liczby zadań")


def assignments(number, tasks, rng):
    """The values one application gets: its applicant, each task's title, periods and amounts."""
    name = f"Fundacja „{rng.choice(ADJECTIVES)} {rng.choice(NOUNS)}” nr {number}"
    values = {
        "A1_PelnaNazwa": name,
        "A1_Miejscowosc": rng.choice(TOWNS),
        "A1_Wojewodztwo": rng.choice(VOIVODESHIPS),
        "A5_NIP": random_nip(rng),
        "A5_REGON": random_regon(rng),
        "A5_NrRejestru": "000" + "".join(rng.choice("0123456789") for _ in range(7)),
    }
    for task in range(1, tasks + 1):
        periods = rng.choice(sorted(PERIODS))
        values[f"B1_{task}_TytulZadania"] = f"Zadanie {task} wniosku {number}: {rng.choice(NOUNS).lower()}"
        values[f"B1_{task}_IleLat"] = PERIODS[periods]
        for period in range(2, periods + 1):
            values[f"B9R{period}_{task}_KosztyBiezace"] = amount(rng)
            values[f"B9R{period}_{task}_KosztyInwest"] = amount(rng)
    return values


def make_application(wzt, filled, path, values):
    shutil.copyfile(filled, path)
    args = [wzt, "ustaw", path] + [f"{key}={value}" for key, value in values.items()]
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{path}: wzt ustaw zakończył się kodem {done.returncode}:\n{done.stderr}")
    backup = os.path.splitext(path)[0] + ".bak"
    if os.path.exists(backup):
        os.remove(backup)


def with_verification_errors(values):
    """The applicant's NIP wrong and town missing: a file the program reads, with errors to list."""
    return dict(values, A5_NIP="123-456-78-90", A1_Miejscowosc="")


def plant(defect, path, rng):
    """Spoils a saved application the way files are spoilt in the post and on disks."""
    if defect == "bledy_weryfikacji":
        return  # made so by its values
    data = open(path, "rb").read()
    if defect == "uszkodzony":
        data = data[: rng.randint(len(data) // 10, len(data) * 9 // 10)]
    elif defect == "bledna_suma":
        # The applicant's name changed after the checksum was written.
        changed = base64.b64encode("Podmieniona nazwa".encode("cp1250"))
        data = re.sub(rb'(id="A1_PelnaNazwa"[^>]*>)[^<]*', lambda m: m.group(1) + changed, data, count=1)
    else:
        data = rng.choice([b"", b"To nie jest wniosek.\n", b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n",
                           b'<?xml version="1.0"?>\n<faktura><pozycja>1</pozycja></faktura>\n'])
    open(path, "wb").write(data)


def main():
    parser = argparse.ArgumentParser(description="Zestaw N wniosków z jednego wypełnionego, z podłożonymi wadami.")
    parser.add_argument("filled", help="wypełniony wniosek .wzt")
    parser.add_argument("folder", help="folder na wnioski (powstaje, jeśli go nie ma)")
    parser.add_argument("count", type=int, help="liczba plików")
    parser.add_argument("--wady", type=float, default=0.1,
                        help="udział plików z wadą (0-1), domyślnie 0,1; każdy rodzaj wady po kolei")
    parser.add_argument("--ziarno", type=int, default=1, help="ziarno losowania: ten sam zestaw za każdym razem")
    parser.add_argument("--rozne", type=int, default=0, help="ile wniosków zrobić przez wzt ustaw (domyślnie wszystkie)")
    parser.add_argument("--wzt", default=os.environ.get("WZT", "wzt"), help="narzędzie wzt")
    parser.add_argument("-j", type=int, default=os.cpu_count() or 1, help="liczba równoległych wywołań wzt")
    args = parser.parse_args()
    if args.count < 1 or not 0 <= args.wady <= 1:
        parser.error("liczba plików musi być dodatnia, a udział wad między 0 a 1")

    rng = random.Random(args.ziarno)
    os.makedirs(args.folder, exist_ok=True)
    tasks = task_count(args.wzt, args.filled)
    distinct = args.count if args.rozne <= 0 else min(args.rozne, args.count)
    # round(N × share) files get a defect, every kind in turn, at random places.
    spoilt = rng.sample(range(1, args.count + 1), round(args.count * args.wady))
    defects = {number: DEFECTS[i % len(DEFECTS)] for i, number in enumerate(spoilt)}
    plan = []
    for number in range(1, args.count + 1):
        defect = defects.get(number)
        values = assignments(number, tasks, rng) if number <= distinct else None
        if values and defect == "bledy_weryfikacji":
            values = with_verification_errors(values)
        plan.append({"plik": os.path.join(args.folder, f"wniosek-{number:05d}.wzt"), "wada": defect, "wartosci": values})

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(args.j, 1)) as pool:
        for done in pool.map(lambda entry: make_application(args.wzt, args.filled, entry["plik"], entry["wartosci"]),
                             plan[:distinct]):
            pass
    sound = [entry for entry in plan[:distinct] if entry["wada"] != "bledy_weryfikacji"] or plan[:distinct]
    for index, entry in enumerate(plan[distinct:]):
        source = sound[index % len(sound)]
        if entry["wada"] == "bledy_weryfikacji":
            entry["wada"] = None  # a copy of a sound application
        shutil.copyfile(source["plik"], entry["plik"])
        entry["wartosci"] = source["wartosci"]
    # Defects go in last: a copy is made from a sound file.
    for entry in plan:
        if entry["wada"]:
            plant(entry["wada"], entry["plik"], rng)

    listing = [{"plik": entry["plik"], "wada": entry["wada"], "nazwa": entry["wartosci"]["A1_PelnaNazwa"],
                "nip": entry["wartosci"]["A5_NIP"], "miejscowosc": entry["wartosci"]["A1_Miejscowosc"]}
               for entry in plan]
    with open(os.path.join(args.folder, "spis.json"), "w", encoding="utf-8") as out:
        json.dump(listing, out, ensure_ascii=False, indent=1)
    with_defect = sum(1 for entry in plan if entry["wada"])
    print(f"Zapisano {args.count} plików w {args.folder} (z wadą: {with_defect}, zadań we wniosku: {tasks}).")


if __name__ == "__main__":
    sys.exit(main())
