#!/usr/bin/env python3
"""The tool's machine-readable output, read as a program of the fund's office reads it.

    machine_output_test.py WZT FILLED_APPLICATION_MAKER GENERATOR_SCRIPT json|register

json:     every command that has --json gives lines that Python's json module parses, each object
          with the fields the README names.
register: `wzt zestawienie` over a generated set with planted defects says of each file what
          `wzt wypisz`, `wzt sprawdz` and `wzt weryfikuj` say of it, in CSV and JSON alike.
"""

import atexit
import csv
import decimal
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

WZT, MAKER, GENERATOR = sys.argv[1:4]
FOLDER = tempfile.mkdtemp(prefix="wzt-maszynowe-")
atexit.register(shutil.rmtree, FOLDER, True)


def run(*args, expect=(0,)):
    done = subprocess.run([WZT, *args], capture_output=True)
    if done.returncode not in expect:
        raise AssertionError(f"wzt {' '.join(args)}: kod {done.returncode}\n{done.stderr.decode()}")
    return done.stdout


def json_lines(*args, expect=(0,)):
    """Every line of the output parsed on its own; a line that is no JSON object fails."""
    out = run(*args, "--json", expect=expect).decode("utf-8")
    objects = [json.loads(line, parse_float=decimal.Decimal) for line in out.splitlines()]
    for line in objects:
        assert isinstance(line, dict), line
    return objects


def filled(tasks):
    path = os.path.join(FOLDER, f"wypelniony-{tasks}.wzt")
    if not os.path.exists(path):
        subprocess.run([MAKER, path, str(tasks)], check=True)
    return path


def amount(text):
    """A money text as the program writes it ("1 234,50 zł"); 0 for a text that is none."""
    cleaned = text.replace("zł", "").replace("\u00a0", "").replace(" ", "").replace(",", ".")
    try:
        return decimal.Decimal(cleaned)
    except decimal.InvalidOperation:
        return decimal.Decimal(0)


class JsonOfEveryCommand(unittest.TestCase):
    def test_every_command_gives_documented_fields(self):
        application = filled(2)
        missing = os.path.join(FOLDER, "brak.wzt")
        documented = {
            ("sprawdz", application): {"plik", "suma_zapisana", "suma_obliczona", "sumy_zgodne", "blad_sumy", "wersja",
                                       "mozna_otworzyc", "powod"},
            ("wypisz", application): {"id"},
            ("weryfikuj", application): {"plik", "typ"},
            ("budzet", application, "2"): {"tabela", "lp"},
            ("harmonogram", application): {"lp", "nazwa", "rodzaj", "miesiace"},
            ("zestawienie", application): {"plik", "odczytany", "powod", "suma_zapisana", "suma_obliczona",
                                           "sumy_zgodne", "wersja", "nazwa", "nip", "regon", "krs", "miejscowosc",
                                           "wojewodztwo", "liczba_zadan", "koszty_kwalifikowalne",
                                           "wnioskowana_kwota", "wklad_wlasny", "weryfikacja", "liczba_bledow",
                                           "pierwszy_blad"},
        }
        for args, keys in documented.items():
            with self.subTest(command=args[0]):
                objects = json_lines(*args)
                self.assertTrue(objects)
                for line in objects:
                    self.assertLessEqual(keys, set(line), line)

        fields = json_lines("wypisz", application)
        tables = [line for line in fields if "tabela" in line]
        self.assertTrue(any(line["id"] == "A2_Reprezentanci" and "Jan Kowalski" in sum(line["tabela"], [])
                            for line in tables), "a list table is shown with its cells")
        self.assertTrue(all(isinstance(row, list) and all(isinstance(cell, str) for cell in row)
                            for line in tables for row in line["tabela"]))
        self.assertTrue(all("wartosc" in line for line in fields if "tabela" not in line))

        verification = json_lines("weryfikuj", application)
        self.assertEqual(verification[-1]["typ"], "wynik")
        self.assertTrue(verification[-1]["poprawny"])
        self.assertTrue(all(line["rodzaj"] in ("OK", "BŁĄD") for line in verification[:-1]))

        budget = json_lines("budzet", application, "2")
        self.assertEqual({line["tabela"] for line in budget}, {"koszty", "podsumowanie"})
        self.assertTrue(any(amount(line.get("ze_srodkow_dorva", "")) == 2000 for line in budget))

        # A file that cannot be read is still said in JSON, besides the message on the error stream.
        unreadable = json_lines("sprawdz", missing, expect=(2,))
        self.assertEqual(unreadable[0]["plik"], missing)
        self.assertIn("blad", unreadable[0])
        self.assertFalse(json_lines("zestawienie", missing, expect=(1,))[0]["odczytany"])


def expected_sums(fields, tasks):
    """A, C and B of B9 over every task and the periods its choice plans, from `wzt wypisz`."""
    planned = {"3 okresy": 3, "4 okresy": 4}
    sums = {"koszty_kwalifikowalne": 0, "wnioskowana_kwota": 0, "wklad_wlasny": 0}
    suffixes = {"koszty_kwalifikowalne": "LaczneKoszty", "wnioskowana_kwota": "WnioskowanaKwota",
                "wklad_wlasny": "WkladWlasny2"}
    for task in range(1, tasks + 1):
        choice = fields.get(f"B1_{task}_IleLat", "")
        periods = next((count for prefix, count in planned.items() if choice.startswith(prefix)), 3)
        for period in range(1, periods + 1):
            section = "B9" if period == 1 else f"B9R{period}"
            for key, suffix in suffixes.items():
                sums[key] += amount(fields.get(f"{section}_{task}_{suffix}", ""))
    return sums


class RegisterAgainstTheCommands(unittest.TestCase):
    def test_each_row_says_what_the_commands_say(self):
        folder = os.path.join(FOLDER, "zestaw")
        subprocess.run([sys.executable, GENERATOR, filled(2), folder, "14", "--wady", "0.35", "--ziarno", "2",
                        "--wzt", WZT, "-j", "2"], check=True, capture_output=True)
        listing = {entry["plik"]: entry for entry in json.load(open(os.path.join(folder, "spis.json"), encoding="utf-8"))}
        self.assertTrue({entry["wada"] for entry in listing.values()} >=
                        {None, "uszkodzony", "bledna_suma", "nie_wniosek", "bledy_weryfikacji"},
                        "the generated set holds every kind of defect")

        rows = json_lines("zestawienie", folder, "-j", "2", expect=(1,))
        self.assertEqual([row["plik"] for row in rows], sorted(listing), "one row per file, in the order of names")
        for row in rows:
            with self.subTest(file=row["plik"]):
                self.check_row(row, listing[row["plik"]])

        # The CSV says the same as the JSON, as a Polish spreadsheet reads it.
        text = run("zestawienie", folder, "-j", "2", expect=(1,)).decode("utf-8")
        self.assertTrue(text.startswith("\ufeff"))
        table = list(csv.reader(io.StringIO(text[1:]), delimiter=";"))
        keys = list(rows[0])
        self.assertEqual(len(table), len(rows) + 1)
        for line, row in zip(table[1:], rows):
            for key, cell in zip(keys, line):
                value = row[key]
                number = isinstance(value, (int, decimal.Decimal)) and not isinstance(value, bool)
                shown = "" if value is None else "tak" if value is True else "nie" if value is False else value
                if number:
                    self.assertEqual(decimal.Decimal(cell.replace(",", ".")), decimal.Decimal(str(value)), key)
                elif key in ("powod", "pierwszy_blad"):
                    self.assertEqual(cell, shown.replace("\\", "\\\\").replace("\r\n", "\\n").replace("\n", "\\n"), key)
                else:
                    self.assertEqual(cell, shown, key)

    def check_row(self, row, planted):
        path = row["plik"]
        check = json_lines("sprawdz", path, expect=(0, 1, 2))[0]
        if planted["wada"] in ("uszkodzony", "nie_wniosek"):
            self.assertFalse(row["odczytany"])
            self.assertTrue(row["powod"])
            self.assertIsNone(row["nazwa"])
            return
        self.assertTrue(row["odczytany"], row["powod"])
        self.assertEqual(row["suma_zapisana"], check["suma_zapisana"])
        self.assertEqual(row["suma_obliczona"], check["suma_obliczona"])
        self.assertEqual(row["sumy_zgodne"], check["sumy_zgodne"])
        self.assertEqual(row["sumy_zgodne"], planted["wada"] != "bledna_suma")
        self.assertEqual(row["wersja"], check["wersja"])

        fields = {line["id"]: line.get("wartosc", "") for line in json_lines("wypisz", path)}
        for key, field in (("nazwa", "A1_PelnaNazwa"), ("nip", "A5_NIP"), ("regon", "A5_REGON"),
                           ("krs", "A5_NrRejestru"), ("miejscowosc", "A1_Miejscowosc"),
                           ("wojewodztwo", "A1_Wojewodztwo")):
            self.assertEqual(row[key], fields[field], key)
        if planted["wada"] != "bledna_suma":
            self.assertEqual(row["nazwa"], planted["nazwa"])
        self.assertEqual(row["liczba_zadan"], int(fields["Zadania_Count"]))
        for key, total in expected_sums(fields, row["liczba_zadan"]).items():
            self.assertEqual(decimal.Decimal(str(row[key])), total, key)

        entries = json_lines("weryfikuj", path, expect=(0, 1))
        errors = [entry for entry in entries if entry["typ"] == "wpis" and entry["rodzaj"] == "BŁĄD"]
        self.assertEqual(row["liczba_bledow"], len(errors))
        self.assertEqual(row["weryfikacja"], "OK" if not errors else "BŁĘDY")
        self.assertEqual(row["pierwszy_blad"], errors[0]["tekst"] if errors else None)
        self.assertEqual(bool(errors), planted["wada"] == "bledy_weryfikacji")


if __name__ == "__main__":
    which = sys.argv[4]
    case = JsonOfEveryCommand if which == "json" else RegisterAgainstTheCommands
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(case)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
