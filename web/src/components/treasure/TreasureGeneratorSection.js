// The treasure view: rolls treasure with the treasure tables, makes treasure by hand, keeps every
// treasure in the vault all characters share, and hands one to a character's inventory.
import { createElement as h, useEffect, useState } from "react";
import { commit as commitToStore, storeVault } from "../../persistence/store.js";
import { VAULT_CHANGED_EVENT } from "../../persistence/vaultEvents.js";
import { confirmWith } from "../../rules/core/ask.js";
import { listOf } from "../../rules/core/records.js";
import {
  activeEntryOf, generatorOptions, handMadeEntry, renameEntry, treasureMarkdown, treasureTitle, withEntryInFront, withoutEntry,
} from "../../rules/items/treasure.js";
import { isDiceSoundMuted, playDiceSound, setDiceSoundMuted } from "../../sound/diceSound.js";
import { copyText } from "./copyText.js";
import { useToast } from "./useToast.js";
import { RollPanel } from "./RollPanel.js";
import { EntryPanel } from "./EntryPanel.js";
import { LedgerPanel } from "./LedgerPanel.js";
import { HandMadeForm } from "./HandMadeForm.js";
import { BUTTON, BUTTON_PRIMARY } from "./ui.js";

// Long enough to feel the dice land, short enough that the roll never seems to hang.
export const ROLL_DELAY_MS = 150;
export const TABLES_MISSING = "Treasure tables are unavailable.";
export const TARGET_NEEDED = "Choose a character to receive the treasure.";

const tablesOf = () => globalThis.window?.VaelmoorTables ?? null;
const firstId = (vault) => listOf(vault)[0]?.id ?? "";
const FRESH_RENAME = Object.freeze({ forId: null, text: "" });
// The words for each vault change, read after "Undo: ".
export const TREASURE_LABELS = Object.freeze({
  roll: (entry) => `roll of ${treasureTitle(entry)}`,
  handMade: (entry) => `hand-made ${treasureTitle(entry)}`,
  rename: (entry) => `rename of ${treasureTitle(entry)}`,
  remove: (entry) => `delete of ${treasureTitle(entry)} from the Vault`,
  clear: "Clear Vault",
});

export function TreasureGeneratorSection({ characters, activeCharacterId, onTransferTreasure }) {
  const roster = listOf(characters);
  const [vault, setVault] = useState(storeVault);
  const [activeId, setActiveId] = useState(() => firstId(vault));
  const [settings, setSettings] = useState({ lootType: "Any", classFocus: "Any", style: true, rituals: false });
  const [rolling, setRolling] = useState(false);
  const [toast, showToast] = useToast();
  const [targetId, setTargetId] = useState(() => activeCharacterId || roster[0]?.id || "");
  const [form, setForm] = useState({ open: false, key: 0 });
  const [, setSoundShown] = useState(false);
  const [rename, setRename] = useState(FRESH_RENAME);
  // The vault as last committed or reloaded: a roll that finishes later, or a change made before
  // the next render, builds on it and never on an older list.
  const [live] = useState(() => ({ vault, rolling: false }));
  live.vault = vault;

  useEffect(() => {
    const target = globalThis.window;
    if (!target || typeof target.addEventListener !== "function") return undefined;
    const reload = () => {
      const next = storeVault();
      live.vault = next;
      setVault(next);
      setActiveId((id) => (listOf(next).some((entry) => entry?.id === id) ? id : firstId(next)));
    };
    target.addEventListener(VAULT_CHANGED_EVENT, reload);
    return () => target.removeEventListener(VAULT_CHANGED_EVENT, reload);
  }, []);
  useEffect(() => {
    if (activeCharacterId) setTargetId(activeCharacterId);
  }, [activeCharacterId]);

  const active = activeEntryOf(vault, activeId);
  // Another entry made active: the rename field starts again from its title.
  const select = (id) => {
    setActiveId(id);
    setRename(FRESH_RENAME);
  };
  // Every change goes through the store as one undo step; its vault event shows it here.
  const commit = (next, nextActiveId, label) => {
    if (!commitToStore({ vault: next, change: label }).ok) return;
    live.vault = storeVault();
    setVault(live.vault);
    if (nextActiveId !== undefined) select(nextActiveId);
  };
  const actions = treasureActions({ live, commit, resetRename: () => setRename(FRESH_RENAME), showToast, settings, setRolling, roster, targetId, onTransferTreasure, setForm, form, setVault, select });
  const muted = isDiceSoundMuted();
  const toggleSound = () => {
    setDiceSoundMuted(!muted);
    if (muted) playDiceSound();
    setSoundShown((shown) => !shown);
  };
  const renameText = active && rename.forId === active.id ? rename.text : active ? treasureTitle(active) : "";

  return h(
    "section",
    { className: "treasure-page", "aria-label": "Treasure Generator & Vault" },
    sectionHeader(muted, toggleSound, actions.openForm),
    h(
      "div",
      { className: "treasure-columns" },
      h(
        "div",
        { className: "treasure-main" },
        h(RollPanel, { settings, setSettings, rolling, onRoll: actions.roll, classes: tablesOf()?.TABLE_K_CLASSES }),
        h(EntryPanel, {
          entry: active,
          renameText,
          onRenameText: (text) => setRename({ forId: active?.id ?? null, text }),
          onRename: () => actions.rename(active, renameText),
          onRenameCancel: () => setRename(FRESH_RENAME),
          characters: roster,
          targetId,
          onTarget: setTargetId,
          onMove: () => actions.move(active),
          onCopy: () => actions.copy(active),
          onDelete: () => actions.remove(active),
        }),
      ),
      h(LedgerPanel, { vault, activeId: active?.id ?? "", onSelect: select, onClear: actions.clear }),
    ),
    // A new key at each opening gives an empty form; closing keeps the key, so the open one lets
    // its dialog go.
    h(HandMadeForm, { key: `hand-made-${form.key}`, isOpen: form.open, onSubmit: actions.addHandMade, onClose: () => setForm({ ...form, open: false }) }),
    h("div", { className: toast ? "treasure-toast" : "sr-only", role: "status", "aria-live": "polite" }, toast),
  );
}

function sectionHeader(muted, toggleSound, openForm) {
  return h(
    "div",
    { className: "treasure-header" },
    h(
      "div",
      { className: "min-w-0" },
      h("h2", { className: "text-2xl font-bold text-amber-100" }, "Treasure Generator & Vault"),
      h("p", { className: "mt-1 text-sm text-stone-400" },
        "Roll loot from the treasure tables, create custom items by hand, and send any treasure from the shared vault to a character inventory."),
    ),
    h(
      "div",
      { className: "flex flex-wrap gap-2" },
      h("button", { type: "button", className: BUTTON, "aria-pressed": muted ? "false" : "true", onClick: toggleSound },
        muted ? "🔇 Dice sound off" : "🔊 Dice sound on"),
      h("button", { type: "button", className: BUTTON_PRIMARY, onClick: openForm }, "＋ Create Item"),
    ),
  );
}

// What the section's buttons do: each change of the vault goes through `commit`, which sets the
// list and saves it (local storage and the save file).
function treasureActions({ live, commit, resetRename, showToast, settings, setRolling, roster, targetId, onTransferTreasure, setForm, form, setVault, select }) {
  const roll = () => {
    if (live.rolling) return;
    const tables = tablesOf();
    if (!tables || typeof tables.generateTreasureItem !== "function") {
      showToast(TABLES_MISSING);
      return;
    }
    const options = generatorOptions(settings);
    playDiceSound();
    live.rolling = true;
    setRolling(true);
    setTimeout(() => {
      try {
        const entry = tables.generateTreasureItem(options);
        if (!entry || typeof entry !== "object" || Array.isArray(entry)) throw new Error("the tables gave no treasure");
        // The vault as it is now: an import or a shop move during the roll stays in it.
        commit(withEntryInFront(live.vault, entry), entry.id, TREASURE_LABELS.roll(entry));
        showToast("Treasure generated");
      } catch (error) {
        showToast(`Generation error: ${error?.message || error}`);
      } finally {
        live.rolling = false;
        setRolling(false);
      }
    }, ROLL_DELAY_MS);
  };
  const addHandMade = (fields) => {
    const made = handMadeEntry(fields);
    if (made.error) {
      showToast(made.error);
      return false;
    }
    commit(withEntryInFront(live.vault, made.entry), made.entry.id, TREASURE_LABELS.handMade(made.entry));
    setForm({ open: false, key: form.key });
    showToast("Custom treasure added");
    return true;
  };
  const rename = (entry, text) => {
    if (!entry) return;
    const next = renameEntry(live.vault, entry.id, text);
    if (next === live.vault) {
      showToast(String(text ?? "").trim() ? "That treasure is no longer in the vault." : "Enter an item name.");
      return;
    }
    commit(next, undefined, TREASURE_LABELS.rename(entry));
    resetRename();
    showToast("Item renamed");
  };
  const remove = (entry) => {
    if (!entry || !confirmWith(`Delete "${treasureTitle(entry)}" from the Vault?`)) return;
    const next = withoutEntry(live.vault, entry.id);
    commit(next, firstId(next), TREASURE_LABELS.remove(entry));
    showToast("Item deleted");
  };
  const move = (entry) => {
    if (!entry) return;
    const target = roster.find((character) => character?.id === targetId);
    if (!target) {
      showToast(TARGET_NEEDED);
      return;
    }
    // The root takes it out of the vault and into the inventory in one step.
    onTransferTreasure?.(entry, target.id);
    live.vault = storeVault();
    setVault(live.vault);
    select(firstId(live.vault));
    showToast(`Moved to ${target.name}'s inventory`);
  };
  const clear = () => {
    if (!confirmWith("Clear the entire Treasure Vault?")) return;
    commit([], "", TREASURE_LABELS.clear);
  };
  const copy = async (entry) => {
    if (!entry) return;
    showToast((await copyText(treasureMarkdown(entry))) ? "Copied" : "Copy failed");
  };
  const openForm = () => setForm({ open: true, key: form.key + 1 });
  return { roll, addHandMade, rename, remove, move, clear, copy, openForm };
}

export default TreasureGeneratorSection;
