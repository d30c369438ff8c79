#!/usr/bin/env python3
"""The program as a screen reader sees it over AT-SPI.

Started by over-atspi.sh inside a virtual X server with a session bus and the AT-SPI bus of its own.
Opens the program on a filled application of two tasks and checks, in this order:
  1. every focusable object has a name, and no two fields of a page share a name within one section;
  2. the budget grid is a table of 9 columns whose rows carry the cell texts of the file;
  3. a value a cell refuses raises an alert with the balloon's text;
  4. text set through the editable-text interface is in the file after "Zapisz wniosek";
  5. the verification list reads as a list whose entries say their outcome, task and text.
Prints the numbers of the walk (objects walked, focusable, named, unnamed) and exits with 1 and a
message naming what failed.
"""
import argparse
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# The machines that run the tests may be slow and busy: every wait is long, and each says what it
# waited for when it gives up.
WAIT_SECONDS = 120
FIELD_ROLES = {
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_TABLE, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PASSWORD_TEXT,
}


class Failure(Exception):
    pass


def pump(seconds):
    """Lets AT-SPI deliver its events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(what, probe, seconds=WAIT_SECONDS):
    end = time.monotonic() + seconds
    while True:
        try:
            found = probe()
        except Exception:  # an object went away while it was read: look again
            found = None
        if found:
            return found
        if time.monotonic() >= end:
            raise Failure(f"po {seconds} s nie znaleziono: {what}")
        pump(0.2)


def children(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield child


def descendants(node):
    """Every object below the node, in reading order."""
    stack = [node]
    while stack:
        current = stack.pop()
        yield current
        stack.extend(reversed(list(children(current))))


def first(node, predicate):
    for candidate in descendants(node):
        if predicate(candidate):
            return candidate
    return None


def role_is(*roles):
    return lambda node: node.getRole() in roles


def named(role, name):
    return lambda node: node.getRole() == role and node.name == name


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def press(node):
    """Runs the object's action. An action that opens a message box answers only when the box
    closes, and one that rebuilds the window may answer for an object that has gone: what the
    action does is looked for afterwards, so a late or lost answer is no failure."""
    action = node.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    index = next((i for i, name in enumerate(names) if name in ("Press", "SetFocus")), 0)
    try:
        action.doAction(index)
    except GLib.GError as lost:
        print(f"(odpowiedź na akcję „{names[index] if names else '?'}”: {lost.message})")


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


class Program:
    def __init__(self, program, application, scratch):
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                           XDG_DATA_HOME=os.path.join(scratch, "data"))
        environment.pop("QT_QPA_PLATFORM", None)
        self.log = open(os.path.join(scratch, "program.log"), "w")
        self.process = subprocess.Popen([program, application], env=environment, stdout=self.log, stderr=self.log)
        self.app = wait_for("programu na szynie AT-SPI", self.find_application)

    def find_application(self):
        if self.process.poll() is not None:
            raise SystemExit(f"program zakończył się kodem {self.process.returncode} zanim się pokazał")
        for application in children(pyatspi.Registry.getDesktop(0)):
            if application.get_process_id() == self.process.pid:
                return application
        return None

    def window(self):
        return wait_for("okna programu", lambda: next(
            (w for w in children(self.app) if w.getRole() == pyatspi.ROLE_FRAME and w.name.startswith("DORVA")), None))

    def answer(self, button_name, message_part=""):
        """Presses a button of the message box that says the message part."""
        def box():
            for window in children(self.app):
                if window.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) and showing(window):
                    texts = " ".join(n.name for n in descendants(window))
                    button = first(window, named(pyatspi.ROLE_PUSH_BUTTON, button_name))
                    if message_part in texts and button:
                        return button
            return None
        press(wait_for(f"okna komunikatu „{message_part}” z przyciskiem „{button_name}”", box))

    def activate(self):
        """Gives the window the keyboard: the virtual X server has no window manager to do it."""
        subprocess.run("xdotool search --name '^DORVA' | head -n 1 | xargs -r xdotool windowfocus", shell=True, check=True)
        wait_for("aktywnego okna programu", lambda: self.window().getState().contains(pyatspi.STATE_ACTIVE))

    def show(self, node_name, page_name):
        """Chooses a node of the navigator, as a screen reader selects a row of a tree."""
        window = self.window()
        tree = wait_for("nawigatora", lambda: first(window, named(pyatspi.ROLE_TREE, "Nawigator")))
        rows = tree.queryTable()
        row = next((r for r in range(rows.nRows) if rows.getAccessibleAt(r, 0).name == node_name), None)
        if row is None:
            raise Failure(f"nawigator nie ma węzła „{node_name}”")
        rows.addRowSelection(row)
        return wait_for(f"strony „{page_name}”", lambda: first(
            window, lambda n: n.name == page_name and n.getRole() == pyatspi.ROLE_FILLER and showing(n)))

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def walk_names(window):
    """Every object of the window; the focusable ones must be named, and within a page two fields
    may share a name only under different section headers or on different sheets."""
    walked = focusable = named_objects = 0
    unnamed = []
    duplicates = []
    seen = {}

    def visit(node, page, context, trail):
        nonlocal walked, focusable, named_objects
        walked += 1
        role = node.getRole()
        if node.name:
            named_objects += 1
        state = node.getState()
        if state.contains(pyatspi.STATE_FOCUSABLE):
            focusable += 1
            if not node.name.strip():
                unnamed.append(f"{trail}/{node.getRoleName()}")
        if role == pyatspi.ROLE_HEADING:
            context[-1] = node.name
        if page is not None and role in FIELD_ROLES and state.contains(pyatspi.STATE_FOCUSABLE) and node.name:
            key_ = (page, tuple(context), node.name)
            if key_ in seen:
                duplicates.append(f"„{node.name}” ({node.getRoleName()}) na stronie „{page}”, sekcja „{context[-1]}”")
            seen[key_] = True
        inner = list(children(node))
        for index, child in enumerate(inner):
            child_page, child_context = page, context
            if node.getRole() == pyatspi.ROLE_LAYERED_PANE:
                # The notebook's pages and a tab widget's sheets: each a context of its own.
                child_page = child.name or page
                child_context = context + [f"#{index}"]
            visit(child, child_page, list(child_context), f"{trail}/{node.getRoleName()}")

    visit(window, None, [""], "")
    return walked, focusable, named_objects, unnamed, duplicates


def check_budget(window, tool, application):
    table = wait_for("tabeli „Budżet”", lambda: first(window, named(pyatspi.ROLE_TABLE, "Budżet")))
    grid = table.queryTable()
    if grid.nColumns != 9:
        raise Failure(f"tabela „Budżet” ma {grid.nColumns} kolumn zamiast 9")
    cells = [[(grid.getAccessibleAt(row, col).name if grid.getAccessibleAt(row, col) else "")
              for col in range(grid.nColumns)] for row in range(grid.nRows)]
    printed = subprocess.run([tool, "budzet", application, "1"], check=True, capture_output=True, text=True).stdout
    lines = [line.split("\t") for line in printed.split("\n\n")[0].splitlines()[1:] if line.strip()]
    rows_by_number = {row[0]: row for row in cells if row[0]}
    compared = 0
    for line in lines:
        row = rows_by_number.get(line[0])
        if row is None:
            raise Failure(f"w tabeli „Budżet” brak wiersza „{line[0]}”, który ma plik")
        missing = [text for text in line if text and text not in row]
        if missing:
            raise Failure(f"wiersz „{line[0]}” tabeli „Budżet”: brak tekstów {missing}; tabela podaje {row}")
        compared += 1
    header = grid.getColumnDescription(2)
    if not header:
        raise Failure("kolumna 3 tabeli „Budżet” nie podaje nagłówka")
    return grid.nRows, grid.nColumns, compared, header


def heard_from(events, role, predicate):
    return next((f"{name} ({description})" for source, name, description in events
                 if source == role and predicate(name, description)), None)


def check_table_editing(program, window, events):
    """Choosing a cell makes it the focused cell; a new text is its new name; a value the e-mail
    column refuses raises an alert that says why."""
    page = program.show("Osoby upoważnione do składania wyjaśnień dotyczących wniosku",
                        "A: Dane i informacje o Wnioskodawcy")
    table = wait_for("tabeli osób upoważnionych", lambda: first(
        page, lambda n: n.getRole() == pyatspi.ROLE_TABLE and n.name.startswith("Osoby upoważnione")))
    grid = table.queryTable()
    email_column = next((col for col in range(grid.nColumns) if "mail" in grid.getColumnDescription(col).lower()), None)
    if email_column is None:
        raise Failure("tabela osób upoważnionych nie podaje kolumny z adresem e-mail")
    phone_column = email_column - 1

    def open_editor(row, col):
        del events[:]
        press(grid.getAccessibleAt(row, col))
        return wait_for("otwartego edytora komórki", lambda: first(
            table, lambda n: n.getRole() == pyatspi.ROLE_TEXT and n.getState().contains(pyatspi.STATE_FOCUSED)))

    editor = open_editor(1, phone_column)
    focused = wait_for("zdarzenia fokusu wybranej komórki", lambda: heard_from(
        events, pyatspi.ROLE_TABLE_CELL, lambda name, description: "nr telefonu" in description))
    editor.queryEditableText().setTextContents("22 765 43 21")
    key("Return")
    renamed = wait_for("zdarzenia nowej nazwy komórki", lambda: heard_from(
        events, pyatspi.ROLE_TABLE_CELL, lambda name, description: name == "22 765 43 21"))
    editor = open_editor(grid.nRows - 1, email_column)
    editor.queryEditableText().setTextContents("to-nie-jest-adres")
    key("Return")
    said = wait_for("ogłoszenia dymka z powodem odmowy wartości", lambda: heard_from(
        events, pyatspi.ROLE_ALERT, lambda name, description: "mail" in (name + description).lower()))
    key("Escape")  # the cell takes back its stored text
    wait_for("powrotu zapisanego (pustego) tekstu komórki",
             lambda: editor.queryText().characterCount == 0)
    return focused, renamed, said


def check_typed_value_saved(program, window, tool, application):
    field = wait_for("pola „Miejscowość”", lambda: first(window, named(pyatspi.ROLE_TEXT, "Miejscowość")))
    if "wymagane" not in field.description:
        raise Failure(f"opis pola „Miejscowość” nie mówi, że jest wymagane: „{field.description}”")
    typed = "Wrocław Dostępny"
    field.queryEditableText().setTextContents(typed)
    # Leaving the field, as a person does, runs its check and lets the window notice the change.
    street = wait_for("pola „Ulica”", lambda: first(window, named(pyatspi.ROLE_TEXT, "Ulica")))
    street.queryComponent().grabFocus()
    wait_for("fokusu w polu „Ulica”", lambda: street.getState().contains(pyatspi.STATE_FOCUSED))
    before = os.stat(application).st_mtime_ns
    save = wait_for("przycisku „Zapisz wniosek”", lambda: first(window, named(pyatspi.ROLE_PUSH_BUTTON, "Zapisz wniosek")))
    wait_for("dostępnego przycisku „Zapisz wniosek”", lambda: save.getState().contains(pyatspi.STATE_ENABLED))
    press(save)
    program.answer("OK", "Dokument zapisany!")
    wait_for("zapisanego pliku", lambda: os.stat(application).st_mtime_ns != before)
    dump = subprocess.run([tool, "wypisz", application], check=True, capture_output=True, text=True).stdout
    if not re.search(r"^A1_Miejscowosc\s+" + re.escape(typed) + "$", dump, re.M):
        found = [line for line in dump.splitlines() if line.startswith("A1_Miejscowosc")]
        raise Failure(f"w zapisanym pliku „A1_Miejscowosc” to {found}, a wpisano „{typed}”")
    return typed


def check_verification_list(program, window):
    page = program.show("Weryfikacja Wniosku", "Weryfikacja Wniosku")
    press(wait_for("przycisku „Weryfikuj Wniosek”", lambda: first(page, named(pyatspi.ROLE_PUSH_BUTTON, "Weryfikuj Wniosek"))))
    program.answer("Nie", "zweryfikowany")

    def entries():
        listing = first(window, lambda n: n.getRole() == pyatspi.ROLE_LIST and n.childCount > 0 and
                        n.getChildAtIndex(0).name.startswith(("Poprawne.", "Błąd.")))
        return [item.name for item in children(listing)] if listing else None
    items = wait_for("listy weryfikacji", entries)
    unreadable = [item for item in items if not re.match(r"^(Poprawne|Błąd)\. (Zadanie \d+|Część A i oświadczenia)\. .+", item)]
    if unreadable:
        raise Failure(f"wpisy listy weryfikacji bez wyniku, zadania i tekstu: {unreadable[:3]}")
    for task in ("Zadanie 1.", "Zadanie 2."):
        if not any(task in item for item in items):
            raise Failure(f"żaden wpis listy weryfikacji nie mówi „{task}”")
    return len(items)


def describe_windows(program, scratch):
    """What was on the screen when a check failed: the open windows' texts and a picture."""
    try:
        for window in children(program.app):
            texts = [n.name for n in descendants(window) if n.name and n.getRole() in (
                pyatspi.ROLE_LABEL, pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG, pyatspi.ROLE_PUSH_BUTTON)]
            print(f"okno {window.getRoleName()} „{window.name}”: {texts[:12]}", file=sys.stderr)
        subprocess.run(["import", "-window", "root", os.path.join(scratch, "failure.png")], check=False)
        print(f"zrzut ekranu: {os.path.join(scratch, 'failure.png')}", file=sys.stderr)
    except Exception as unreadable:
        print(f"(okien nie udało się opisać: {unreadable})", file=sys.stderr)


def main():
    arguments = argparse.ArgumentParser()
    for name in ("program", "tool", "file", "scratch"):
        arguments.add_argument("--" + name, required=True)
    options = arguments.parse_args()

    events = []

    def heard(event):
        try:
            if event.type.startswith("object:state-changed") and not event.detail1:
                return  # something stopped showing or lost the focus
            events.append((event.source.getRole(), event.source.name or "", event.source.description or ""))
        except Exception:
            pass
    pyatspi.Registry.registerEventListener(heard, "object:state-changed:showing", "object:state-changed:focused",
                                           "object:property-change:accessible-name")

    program = Program(options.program, options.file, options.scratch)
    try:
        window = program.window()
        program.answer("OK", "Suma kontrolna poprawna!")
        file_name = os.path.basename(options.file)
        wait_for("tytułu z nazwą otwartego pliku", lambda: file_name in program.window().name)
        program.activate()
        window = program.window()

        walked, focusable, named_count, unnamed, duplicates = walk_names(window)
        print(f"obiekty: przejrzane {walked}, z nazwą {named_count}, przyjmujące fokus {focusable}, "
              f"bez nazwy {len(unnamed)}")
        if unnamed:
            raise Failure("obiekty przyjmujące fokus bez nazwy:\n  " + "\n  ".join(unnamed[:20]))
        if duplicates:
            raise Failure("pola jednej strony i sekcji o tej samej nazwie:\n  " + "\n  ".join(duplicates[:20]))

        rows, columns, compared, header = check_budget(window, options.tool, options.file)
        print(f"tabela „Budżet”: {rows} wierszy, {columns} kolumn, {compared} wierszy zgodnych z plikiem; "
              f"nagłówek kolumny 3: „{header}”")
        focused, renamed, said = check_table_editing(program, window, events)
        print(f"komórka z fokusem: „{focused}”; nowa nazwa komórki: „{renamed}”")
        print(f"ogłoszenie odmowy: „{said}”")
        typed = check_typed_value_saved(program, window, options.tool, options.file)
        print(f"wpisane przez AT-SPI i zapisane: „{typed}”")
        entries = check_verification_list(program, window)
        print(f"lista weryfikacji: {entries} wpisów czytelnych")
    except Failure as failure:
        print(f"BŁĄD: {failure}", file=sys.stderr)
        describe_windows(program, options.scratch)
        return 1
    finally:
        program.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
