// The header: brand, roster menu (select, create, delete), the view and tool buttons, the dice
// sound switch and the file actions that export to and import from the saves folder.
import { createElement as h, useState } from "react";
import { BookOpen, ChevronDown, Dices, Download, FileText, HeartPulse, RefreshCw, Shield, ShoppingBag, Trash2, Upload, UserPlus, Users } from "lucide-react";
import {
  addAllFromJson,
  addVaultFromJson,
  backupFromJson,
  backupVaultNotStored,
  fullBackupJson,
  saveExportInSaves,
  sharesCharacters,
  vaultJson,
} from "../../persistence/backups.js";
import { isDiceSoundMuted, setDiceSoundMuted } from "../../sound/diceSound.js";
import { exportCharactersJson } from "../../persistence/storage.js";
import { importCharacters } from "../../persistence/characterImport.js";
import { dialogAttributes, useDialog } from "../shared/useDialog.js";
import { askNumbered, confirmWith, tell } from "../../rules/core/ask.js";
import { HistoryButtons } from "./HistoryButtons.js";
import {
  NOTHING_TO_RESTORE, RESTORE_BUTTON_TITLE, RESTORE_CHOICES, RESTORE_TITLE, applyRestore, prepareRestore, restoreChangesSomething,
} from "../../persistence/hostBackups.js";

export const SHARED_BACKUP_QUESTION = "This backup holds characters you have already. Characters and Vault items are matched, so nothing is doubled:";

// A full backup holding characters the roster has: merged by id, as a restore is; the player
// chooses when some would be replaced. Answers the message, or null when cancelled.
function mergeSharedBackup(text) {
  const prepared = prepareRestore(text);
  let replace = false;
  if (prepared.needsChoice) {
    const choice = askNumbered(SHARED_BACKUP_QUESTION, [RESTORE_CHOICES.replace, RESTORE_CHOICES.keep, RESTORE_CHOICES.cancel]);
    if (choice === null || choice === RESTORE_CHOICES.cancel) return null;
    replace = choice === RESTORE_CHOICES.replace;
  }
  if (!restoreChangesSomething(prepared.plan, replace)) return NOTHING_TO_RESTORE;
  return applyRestore(prepared, replace);
}

export const PDF_BUTTON_TITLE = "Preview and Save the current character as PDF";
export const READ_FAILED_MESSAGE = "Import failed: Could not read the selected file.";

export function deleteConfirmationText(character, isLast) {
  return isLast
    ? `Are you sure you want to delete ${character.name}? Since this is your last character, a fresh random character will be generated.`
    : `Are you sure you want to delete ${character.name}?`;
}

// Literal class strings: the stylesheet build only sees whole names.
const NAV_BUTTON =
  "inline-flex items-center gap-1.5 whitespace-nowrap rounded-lg border border-stone-700 bg-stone-800/80 px-3 py-1.5 text-sm font-medium text-stone-200 transition-colors hover:border-amber-600 hover:text-amber-100";
const NAV_BUTTON_ACTIVE =
  "inline-flex items-center gap-1.5 whitespace-nowrap rounded-lg border border-amber-500 bg-amber-600 px-3 py-1.5 text-sm font-semibold text-stone-950 shadow shadow-amber-900/40";
const FILE_BUTTON =
  "inline-flex items-center gap-1 whitespace-nowrap rounded-md border border-stone-800 bg-stone-900 px-2.5 py-1 text-xs font-medium text-stone-300 transition-colors hover:border-stone-600 hover:text-stone-100";
const MENU_ACTION =
  "flex w-full items-center gap-2 rounded-lg px-3 py-2 text-left text-sm text-stone-200 transition-colors hover:bg-stone-800";
const ROSTER_ROW = "flex items-center gap-2 rounded-lg border border-transparent px-2 py-1.5 transition-colors hover:bg-stone-800";
const ROSTER_ROW_ACTIVE = "flex items-center gap-2 rounded-lg border border-amber-700/70 bg-amber-900/25 px-2 py-1.5";
const SOUND_ON =
  "inline-flex items-center gap-1.5 whitespace-nowrap rounded-md border border-stone-700 bg-stone-900 px-2.5 py-1 text-xs font-medium text-stone-200 transition-colors hover:border-amber-600";
const SOUND_OFF =
  "inline-flex items-center gap-1.5 whitespace-nowrap rounded-md border border-stone-800 bg-stone-950 px-2.5 py-1 text-xs font-medium text-stone-400 transition-colors hover:border-stone-600 hover:text-stone-300";

// The views, each shown once its screen is wired in (App passes `views`).
const VIEW_BUTTONS = Object.freeze([
  { view: "sheet", label: "Character Sheet", icon: FileText },
  { view: "bestiary", label: "Bestiary & Followers", icon: BookOpen },
  { view: "treasure", label: "Treasure Vault", icon: Shield },
]);

const IMPORT_INPUTS = Object.freeze({
  character: { id: "vaelmoor-import-character", accept: ".json" },
  vault: { id: "vaelmoor-import-vault", accept: ".json,application/json" },
  all: { id: "vaelmoor-import-all", accept: ".json,application/json" },
});

async function exportWith(kind, content, character, successText) {
  try {
    const result = await saveExportInSaves(kind, content, character);
    tell(successText(result.fileName));
  } catch (error) {
    tell(`Export failed: ${error?.message ?? error}`);
  }
}

// The chosen file as text; the input is cleared first so the same file can be chosen again.
async function takeChosenFile(event) {
  const input = event.target;
  const file = input?.files?.[0];
  if (input) input.value = "";
  if (!file) return null;
  try {
    return await file.text();
  } catch {
    tell(READ_FAILED_MESSAGE);
    return null;
  }
}

function RosterMenu({ characters, activeId, askingDelete, onAskDelete, onSelect, onDelete, onOpenCreator, onCreateRandom, onClose }) {
  const active = characters.find((c) => c.id === activeId) ?? characters[0] ?? null;
  const isLast = characters.length === 1;
  const finish = (action) => () => {
    onClose();
    action();
  };

  const rows = characters.map((c) =>
    h(
      "li",
      { key: c.id, className: c.id === active?.id ? ROSTER_ROW_ACTIVE : ROSTER_ROW },
      h(
        "button",
        {
          type: "button",
          role: "menuitem",
          className: "min-w-0 flex-1 text-left",
          onClick: finish(() => onSelect(c.id)),
        },
        h("div", { className: "truncate text-sm font-semibold text-stone-100" }, c.name),
        h("div", { className: "truncate text-xs text-stone-400" }, `${c.race || "Unknown"} · Level ${c.totalLevel || 1}`),
      ),
      h(
        "button",
        {
          type: "button",
          role: "menuitem",
          title: "Delete character",
          "aria-label": `Delete ${c.name}`,
          className: "rounded-md p-1.5 text-stone-400 transition-colors hover:bg-red-950 hover:text-red-300",
          onClick: () => {
            if (!confirmWith(deleteConfirmationText(c, isLast))) return;
            onClose();
            onDelete(c.id);
          },
        },
        h(Trash2, { className: "text-base" }),
      ),
    ),
  );

  const deleteQuestion = askingDelete && active
    ? h(
        "div",
        { className: "rounded-lg border border-red-900 bg-red-950/50 p-3 text-sm" },
        h("p", { className: "font-semibold text-red-100" }, `Delete "${active.name}"?`),
        h("p", { className: "mt-1 text-red-200/80" }, isLast ? "A fresh random character will be created." : "Are you sure?"),
        h(
          "div",
          { className: "mt-3 flex gap-2" },
          h(
            "button",
            { type: "button", role: "menuitem", className: "rounded-md bg-red-700 px-3 py-1.5 text-xs font-semibold text-white hover:bg-red-600", onClick: finish(() => onDelete(active.id)) },
            "Yes, delete",
          ),
          h(
            "button",
            { type: "button", role: "menuitem", className: "rounded-md border border-stone-600 px-3 py-1.5 text-xs font-semibold text-stone-200 hover:bg-stone-800", onClick: finish(() => {}) },
            "No, cancel",
          ),
        ),
      )
    : null;

  return h(
    "div",
    {
      ...dialogAttributes("roster-menu"),
      role: "menu",
      "aria-label": "Your Characters",
      className: "absolute left-0 top-full z-50 mt-2 w-80 max-w-[calc(100vw-2rem)] rounded-xl border border-stone-700 bg-stone-900 p-3 shadow-2xl shadow-black/60",
    },
    h("h3", { className: "mb-2 px-1 text-xs font-bold uppercase tracking-widest text-amber-500" }, "Your Characters:"),
    h("ul", { className: "max-h-72 space-y-1 overflow-y-auto" }, rows),
    h(
      "div",
      { className: "mt-3 space-y-1 border-t border-stone-800 pt-3" },
      onOpenCreator
        ? h("button", { type: "button", role: "menuitem", className: MENU_ACTION, onClick: finish(onOpenCreator) }, h(UserPlus, { className: "text-amber-400" }), "Create New Character")
        : null,
      h("button", { type: "button", role: "menuitem", className: MENU_ACTION, onClick: finish(onCreateRandom) }, h(Dices, { className: "text-amber-400" }), "Generate Random Character (Lv 1)"),
      active
        ? deleteQuestion ||
            h(
              "button",
              { type: "button", role: "menuitem", className: MENU_ACTION + " text-red-300", onClick: onAskDelete },
              h(Trash2, { className: "text-red-400" }),
              "Delete current character",
            )
        : null,
    ),
  );
}

// On a phone the file actions fold away behind their own button, so the header stays small.
function FileActions({ activeCharacter, onCharactersReload, onOpenRestore, open }) {
  const choose = (kind) => () => globalThis.document.getElementById(IMPORT_INPUTS[kind].id)?.click();

  const importCharacter = async (event) => {
    const text = await takeChosenFile(event);
    if (text === null) return;
    let added;
    try {
      added = importCharacters(text);
    } catch (error) {
      tell(error.message);
      return;
    }
    tell("Character imported successfully!");
    onCharactersReload();
  };
  const importVault = async (event) => {
    const text = await takeChosenFile(event);
    if (text === null) return;
    try {
      const added = addVaultFromJson(text);
      tell(`${added} Vault item(s) added without replacing existing treasures.`);
    } catch (error) {
      tell(`Import failed: ${error.message}`);
    }
  };
  const importAll = async (event) => {
    const text = await takeChosenFile(event);
    if (text === null) return;
    try {
      const backup = backupFromJson(text);
      if (sharesCharacters(backup)) {
        const message = mergeSharedBackup(text);
        if (message) tell(message);
        return;
      }
      const result = addAllFromJson(text, backup);
      onCharactersReload();
      if (result.treasureNotStored) tell(backupVaultNotStored(result.characters, result.treasureNotStored));
      else tell(`${result.characters} character(s) and ${result.treasure} Vault item(s) added without replacing existing data.`);
    } catch (error) {
      tell(error.message.startsWith("Import failed") ? error.message : `Import failed: ${error.message}`);
    }
  };

  const exportCharacter = () => {
    if (!activeCharacter) return;
    exportWith("character", exportCharactersJson(activeCharacter), activeCharacter, (file) => `Character exported to saves/${file}`);
  };
  const exportVault = () => exportWith("vault", vaultJson(), null, (file) => `Vault exported to saves/${file}`);
  const exportAll = () => exportWith("all", fullBackupJson(), null, (file) => `Full backup exported to saves/${file}`);

  const fileInput = (kind, onChange) =>
    h("input", { id: IMPORT_INPUTS[kind].id, type: "file", accept: IMPORT_INPUTS[kind].accept, className: "hidden", onChange });

  return h(
    "div",
    { id: "vaelmoor-file-actions", className: `${open ? "flex" : "hidden sm:flex"} flex-wrap items-center justify-end gap-1.5` },
    h("button", { type: "button", className: FILE_BUTTON, title: "Import character from JSON file (adds without replacing existing characters)", onClick: choose("character") }, h(Upload), "Import Character"),
    h("button", { type: "button", className: FILE_BUTTON, title: "Export selected character to JSON file", onClick: exportCharacter }, h(Download), "Export Character"),
    h("button", { type: "button", className: FILE_BUTTON, title: "Import Vault JSON (adds items; never replaces existing treasures)", onClick: choose("vault") }, h(Upload), "Import Vault"),
    h("button", { type: "button", className: FILE_BUTTON, title: "Export Vault JSON to saves folder", onClick: exportVault }, h(Download), "Export Vault"),
    h("button", { type: "button", className: FILE_BUTTON, title: "Merge a full backup with current characters and Vault", onClick: choose("all") }, h(Upload), "Import All"),
    h("button", { type: "button", className: FILE_BUTTON, title: "Export all characters and Vault as one JSON file in saves folder", onClick: exportAll }, h(Download), "Export All"),
    onOpenRestore
      ? h("button", { type: "button", className: FILE_BUTTON, title: RESTORE_BUTTON_TITLE, onClick: onOpenRestore }, h(RefreshCw), RESTORE_TITLE)
      : null,
    fileInput("character", importCharacter),
    fileInput("vault", importVault),
    fileInput("all", importAll),
  );
}

function SoundSwitch() {
  // Read from the store on every render: the treasure page has a switch of its own.
  const [, setShown] = useState(false);
  const muted = isDiceSoundMuted();
  const toggle = () => {
    setDiceSoundMuted(!muted);
    setShown((shown) => !shown);
  };
  return h(
    "button",
    {
      type: "button",
      className: muted ? SOUND_OFF : SOUND_ON,
      title: muted ? "Dice sound is off: click to turn it on" : "Dice sound is on: click to mute it",
      "aria-pressed": muted ? "true" : "false",
      onClick: toggle,
    },
    h("span", { "aria-hidden": "true", className: muted ? "text-stone-400" : "text-amber-400" }, "\u266A"),
    // On a phone the note alone says what the switch is, so the row keeps Undo and Redo beside it.
    h("span", { className: "sr-only sm:not-sr-only" }, "Dice sound: "),
    muted ? "off" : "on",
  );
}

/**
 * Openers are optional: a tool's button appears only when its screen is wired in.
 * `views` lists the views that exist ("sheet", "bestiary", "treasure").
 */
export function Navbar({
  characters = [],
  activeCharacterId,
  activeView,
  views = ["sheet"],
  onSelectCharacter,
  onChangeView,
  onOpenCreator,
  onCreateRandomCharacter,
  onDeleteCharacter,
  onOpenConditions,
  onOpenEquipment,
  onOpenDiceRoller,
  onOpenPrint,
  onCharactersReload,
  onOpenRestore,
  history,
}) {
  const [menuOpen, setMenuOpen] = useState(false);
  const [askingDelete, setAskingDelete] = useState(false);
  const [filesOpen, setFilesOpen] = useState(false);
  // However the menu closes, the inline delete question closes with it.
  const closeMenu = () => {
    setMenuOpen(false);
    setAskingDelete(false);
  };
  useDialog(menuOpen, "roster-menu", closeMenu, { menu: true });
  const active = characters.find((c) => c.id === activeCharacterId) ?? characters[0] ?? null;

  const viewButtons = VIEW_BUTTONS.filter((entry) => views.includes(entry.view)).map((entry) =>
    h(
      "button",
      { key: entry.view, type: "button", className: entry.view === activeView ? NAV_BUTTON_ACTIVE : NAV_BUTTON, onClick: () => onChangeView(entry.view) },
      h(entry.icon),
      entry.label,
    ),
  );
  const tool = (handler, label, icon, extra = {}) =>
    handler ? h("button", { type: "button", className: NAV_BUTTON, onClick: handler, ...extra }, h(icon), label) : null;

  return h(
    "header",
    { className: "sticky top-0 z-30 border-b border-stone-800 bg-stone-950 shadow-lg shadow-black/40" },
    h(
      "div",
      { className: "mx-auto flex max-w-7xl flex-wrap items-center gap-x-4 gap-y-2 px-4 py-2 sm:py-2.5" },
      // The page's heading for screen readers; the brand below is its visible form.
      h("h1", { className: "sr-only" }, "Vaelmoor Companion"),
      h(
        "button",
        { type: "button", className: "flex items-center gap-2.5 text-left", title: "Character Sheet", onClick: () => onChangeView("sheet") },
        h(Shield, { className: "text-2xl text-amber-500" }),
        h(
          "span",
          // On a phone the die alone stands for the brand, so the roster fits beside it.
          { className: "hidden flex-col leading-tight sm:flex" },
          h("span", { className: "text-lg font-black tracking-[0.2em] text-amber-100" }, "VAELMOOR"),
          h("span", { className: "hidden text-[11px] font-medium text-stone-400 sm:block" }, "Advanced TRUE-d6 TTRPG"),
        ),
      ),
      h(
        "div",
        { className: "relative" },
        h(
          "button",
          {
            type: "button",
            className: "flex items-center gap-2 rounded-lg border border-stone-700 bg-stone-900 px-3 py-1.5 text-sm transition-colors hover:border-amber-600",
            "aria-haspopup": "menu",
            "aria-expanded": menuOpen ? "true" : "false",
            onClick: () => (menuOpen ? closeMenu() : setMenuOpen(true)),
          },
          h(Users, { className: "text-amber-400" }),
          h("span", { className: "max-w-40 truncate font-semibold text-stone-100 sm:max-w-48", title: active?.name || undefined }, active?.name || "Select"),
          h("span", { className: "rounded bg-stone-800 px-1.5 py-0.5 text-xs font-bold text-amber-300" }, `Lv. ${active?.totalLevel || 1}`),
          h(ChevronDown, { className: "text-stone-400" }),
        ),
        menuOpen
          ? h("div", { className: "fixed inset-0 z-40", "aria-hidden": "true", onClick: closeMenu })
          : null,
        menuOpen
          ? h(RosterMenu, {
              characters,
              activeId: active?.id,
              askingDelete,
              onAskDelete: () => setAskingDelete(true),
              onSelect: onSelectCharacter,
              onDelete: onDeleteCharacter,
              onOpenCreator,
              onCreateRandom: onCreateRandomCharacter,
              onClose: closeMenu,
            })
          : null,
      ),
      h(
        "nav",
        // One row that scrolls sideways on a phone; wrapped rows on wider screens.
        { className: "vaelmoor-nav-actions flex min-w-0 flex-1 basis-full flex-nowrap items-center gap-1.5 overflow-x-auto sm:basis-auto sm:flex-wrap sm:overflow-visible" },
        viewButtons,
        tool(onOpenConditions, "Conditions", HeartPulse),
        tool(onOpenEquipment, "Shop & Gear", ShoppingBag),
        tool(onOpenDiceRoller, "Dice Roller", Dices),
        tool(onOpenPrint, "Save PDF", FileText, { title: PDF_BUTTON_TITLE }),
      ),
    ),
    h(
      "div",
      { className: "border-t border-stone-900 bg-stone-950" },
      h(
        "div",
        { className: "mx-auto flex max-w-7xl flex-wrap items-center justify-between gap-2 px-4 py-1.5" },
        h("div", { className: "flex items-center gap-1.5" }, h(SoundSwitch), h(HistoryButtons, { history })),
        h(
          "button",
          {
            type: "button",
            className: `${FILE_BUTTON} sm:hidden`,
            "aria-expanded": filesOpen ? "true" : "false",
            "aria-controls": "vaelmoor-file-actions",
            onClick: () => setFilesOpen(!filesOpen),
          },
          h(filesOpen ? ChevronDown : Download),
          "Import / Export",
        ),
        h(FileActions, { activeCharacter: active, onCharactersReload, onOpenRestore, open: filesOpen }),
      ),
    ),
  );
}

export default Navbar;
