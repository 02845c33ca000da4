#!/usr/bin/env python3
"""Writes the demo launcher's localized text tables (EN/ and DA/, each with
App.loc and Launcher.loc) from the texts below.

A table is a run of zero-ended strings: the version ("2": keys in ASCII,
texts in UTF-8), then key and text in turn. Run it after changing a text:
    python3 examples/demo/Launcher/make-tables.py
"""
import os

AGREEMENT_EN = """KOLVO DEMO - LICENCE AGREEMENT

Please read this agreement before you play. By choosing Accept you agree to it.

1. The demo title, its pictures, sounds, movies and texts were made for this project and may be copied, played and shown freely, whole or in part.

2. The title comes as it is. Nobody promises that it suits any purpose, and nobody is liable for what playing it does or fails to do.

3. The games inside keep no scores outside this computer and send nothing anywhere.

4. Your choices (the language and this agreement) are kept in your own settings folder. Remove the line "EULA=yes" from UserData.ini to see this agreement again.

Choose Accept to play, or Decline to leave."""

AGREEMENT_DA = """KOLVO DEMO - LICENSAFTALE

Læs denne aftale, før du spiller. Ved at vælge Accepter godkender du den.

1. Demotitlen, dens billeder, lyde, film og tekster er lavet til dette projekt og må frit kopieres, spilles og vises, helt eller delvis.

2. Titlen leveres, som den er. Ingen lover, at den passer til et bestemt formål, og ingen hæfter for, hvad den gør eller ikke gør.

3. Spillene gemmer ingen point uden for denne computer og sender intet nogen steder hen.

4. Dine valg (sproget og denne aftale) gemmes i din egen indstillingsmappe. Fjern linjen "EULA=yes" i UserData.ini for at se aftalen igen.

Vælg Accepter for at spille eller Afvis for at gå."""

TABLES = {
    "EN": {
        "App.loc": {
            "Name": "KOLVO Demo",
            "EULA": AGREEMENT_EN,
        },
        "Launcher.loc": {
            "OK": "OK",
            "CANCEL": "Cancel",
            "SELECTLANG": "Choose the language of the title:",
            "ACCEPT": "Accept",
            "DECLINE": "Decline",
            "EN": "English",
            "DA": "Danish",
            "LANGUAGE NAME IN ENGLISH": "English",
            "MESSAGEBOX_CAPTION": "%s",
            "INSTALL_FAIL": "The %s part of the player does not work on this computer, so the title cannot start.",
            "ALREADY_RUNNING": "%s is already running.",
        },
    },
    "DA": {
        "App.loc": {
            "Name": "KOLVO Demo",
            "EULA": AGREEMENT_DA,
        },
        "Launcher.loc": {
            "OK": "OK",
            "CANCEL": "Annuller",
            "SELECTLANG": "Vælg titlens sprog:",
            "ACCEPT": "Accepter",
            "DECLINE": "Afvis",
            "EN": "Engelsk",
            "DA": "Dansk",
            "LANGUAGE NAME IN ENGLISH": "Danish",
            "MESSAGEBOX_CAPTION": "%s",
            "INSTALL_FAIL": "Afspillerens %s-del virker ikke på denne computer, så titlen kan ikke starte.",
            "ALREADY_RUNNING": "%s kører allerede.",
        },
    },
}


def encode(entries):
    data = b"2\0"
    for key, text in entries.items():
        data += key.encode("ascii") + b"\0" + text.encode("utf-8") + b"\0"
    return data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for language, files in TABLES.items():
        os.makedirs(os.path.join(here, language), exist_ok=True)
        for name, entries in files.items():
            with open(os.path.join(here, language, name), "wb") as out:
                out.write(encode(entries))


if __name__ == "__main__":
    main()
