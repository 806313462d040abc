// The shop and inventory screen: what the character carries, wears and holds, and the merchants'
// shelves. Every action is a rule over the character record handed to the update pipeline.
import { createElement as h, useState } from "react";
import { Coins, ShoppingBag, X } from "lucide-react";
import { confirmWith, tell } from "../../rules/core/ask.js";
import {
  INVENTORY_TEXTS, addCustomItem, boughtMessage, buyItem, dropItem, dropQuestion, readQuantity, sellItem, sellPrice,
  sellQuestion, setItemQuantity, soldMessage,
} from "../../rules/items/inventory.js";
import { equipItem, setMainHand, setOffHand, unequipItem } from "../../rules/items/equipping.js";
import { moveItemToVault, movedToVaultMessage } from "../../rules/items/vaultTransfer.js";
import { useConsumable } from "../../rules/items/consumables.js";
import { latestTeaBatch } from "../../persistence/teaBatches.js";
import { playDiceSound } from "../../sound/diceSound.js";
import { useDialog } from "../shared/useDialog.js";
import { useKeptDraft } from "../shared/useKeptDraft.js";
import { inventoryTab } from "./InventoryTab.js";
import { shopTab } from "./ShopTab.js";
import { TAB_CLASSES } from "./ui.js";

const TITLE_ID = "equipment-shop-title";
const DIALOG_ID = "equipment-shop-dialog";
const BODY_ID = "equipment-shop-body";
const EMPTY_FORM = Object.freeze({ open: false, name: "", quantity: "1", value: "", notes: "", effect: "", category: "" });
const TABS = Object.freeze([
  { id: "inventory", label: "Inventory" },
  { id: "shop", label: "Shop" },
]);

// An open hand-made item form as typed before a reload; a closed one is not taken back.
function revivedForm(kept) {
  if (!kept || typeof kept !== "object" || kept.open !== true) return null;
  const form = { ...EMPTY_FORM, open: true };
  for (const member of Object.keys(EMPTY_FORM)) if (typeof kept[member] === "string") form[member] = kept[member];
  return form;
}

const coinsOf = (character) => Math.max(0, Math.trunc(Number(character?.coins) || 0));

/**
 * Props: character, isOpen, onClose, onUpdateCharacter, onAddRoll, onAddToVault (vault entry),
 * onOpenVault (optional), partyCharacters.
 */
export function EquipmentShopModal({
  character, isOpen, onClose, onUpdateCharacter, onAddRoll, onAddToVault, onOpenVault, partyCharacters = [],
}) {
  const [tab, setTab] = useState("inventory");
  const [buyQuantity, setBuyQuantity] = useState("1");
  const [drafts, setDrafts] = useState({});
  const [form, setFormState, dropForm] = useKeptDraft(character?.id ? `inventory_item_${character.id}` : "", EMPTY_FORM, revivedForm);
  const [status, setStatus] = useState("");
  // Focus in on opening and back to the opener on closing, Tab kept inside, Escape closes.
  useDialog(Boolean(isOpen && character), DIALOG_ID, onClose);

  if (!isOpen || !character) return null;

  const update = (next, message = "") => {
    if (!next) return false;
    if (next !== character) onUpdateCharacter?.(next);
    setStatus(message);
    return true;
  };

  const actions = {
    buy: (record) => {
      const read = readQuantity(buyQuantity);
      if (read.error) {
        tell(read.error);
        return;
      }
      const cost = Math.max(0, Number(record.valueInCoins) || 0) * read.value;
      update(buyItem(character, record, read.value), boughtMessage(record.name, read.value, cost));
    },
    setBuyQuantity,
    sell: (item) => {
      const question = sellQuestion(character, item);
      if (question && !confirmWith(question)) return;
      update(sellItem(character, item.id), soldMessage(item.name, sellPrice(item)));
    },
    drop: (item) => {
      if (confirmWith(dropQuestion(item))) update(dropItem(character, item.id), "");
    },
    equip: (item) => update(equipItem(character, item.id)),
    unequip: (item) => update(unequipItem(character, item.id)),
    use: (item) => {
      const used = useConsumable(character, item.id, { party: partyCharacters, teaBatchOf: latestTeaBatch });
      if (!used) return;
      if (used.rolls.length > 0) playDiceSound();
      update(used.character);
      for (const other of used.others) onUpdateCharacter?.(other);
      for (const roll of used.rolls) onAddRoll?.(roll);
    },
    toVault: (item) => {
      const moved = moveItemToVault(character, item.id);
      if (!moved) return;
      update(moved.character, movedToVaultMessage(item.name));
      onAddToVault?.(moved.entry);
    },
    draft: (itemId, text) => setDrafts({ ...drafts, [itemId]: text }),
    commitQuantity: (item) => {
      const text = drafts[item.id];
      if (text === undefined) return;
      // Taken or refused (the player is told why), the field shows the stored quantity again.
      update(setItemQuantity(character, item.id, text));
      const rest = { ...drafts };
      delete rest[item.id];
      setDrafts(rest);
    },
    mainHand: (id) => update(setMainHand(character, id)),
    offHand: (token) => update(setOffHand(character, token)),
    form,
    // Kept over a reload while the form is open; closed, added or cancelled, it is let go.
    setForm: (changes) => {
      const next = { ...form, ...changes };
      setFormState(next);
      if (!next.open) dropForm();
    },
    addCustom: () => {
      if (!update(addCustomItem(character, form), INVENTORY_TEXTS.added(form.name.trim()))) return;
      setFormState(EMPTY_FORM);
      dropForm();
    },
    openVault: onOpenVault,
  };

  return h(
    "div",
    {
      className: "fixed inset-0 z-50 flex items-center justify-center bg-black/75 p-2 backdrop-blur-sm sm:p-4",
      onClick: (event) => {
        if (event.target === event.currentTarget) onClose?.();
      },
    },
    h(
      "div",
      {
        id: DIALOG_ID,
        role: "dialog",
        "aria-modal": "true",
        "aria-labelledby": TITLE_ID,
        "data-dialog": DIALOG_ID,
        className:
          "flex max-h-[96vh] w-full max-w-5xl flex-col overflow-hidden rounded-2xl border border-stone-700 bg-stone-900 text-stone-100 shadow-2xl shadow-black/60 outline-none",
      },
      header(character, onClose),
      h(
        "div",
        { className: "flex gap-1 border-b border-stone-800 bg-stone-950/40 px-3 py-2", role: "tablist" },
        TABS.map((entry) =>
          h(
            "button",
            {
              key: entry.id,
              type: "button",
              role: "tab",
              id: `equipment-tab-${entry.id}`,
              "aria-controls": BODY_ID,
              "aria-selected": tab === entry.id ? "true" : "false",
              className: tab === entry.id ? TAB_CLASSES.on : TAB_CLASSES.off,
              onClick: () => {
                // Each tab starts at its top.
                const body = globalThis.document.getElementById(BODY_ID);
                if (body) body.scrollTop = 0;
                setTab(entry.id);
              },
            },
            entry.label,
          ),
        ),
      ),
      // Always present, so the list below keeps its place (and its scroll) when a message appears.
      h(
        "p",
        {
          role: "status",
          className: status ? "border-b border-stone-800 bg-emerald-950/40 px-5 py-2 text-sm text-emerald-200" : "hidden",
        },
        status,
      ),
      h(
        "div",
        { id: BODY_ID, role: "tabpanel", "aria-labelledby": `equipment-tab-${tab}`, className: "min-h-0 flex-1 overflow-y-auto px-3 py-4 sm:px-5" },
        tab === "inventory" ? inventoryTab(character, drafts, actions) : shopTab(character, buyQuantity, actions),
      ),
    ),
  );
}

export default EquipmentShopModal;

function header(character, onClose) {
  return h(
    "div",
    { className: "flex items-center justify-between gap-3 border-b border-stone-800 bg-stone-950/60 px-4 py-3 sm:px-5" },
    h(
      "div",
      { className: "flex min-w-0 items-center gap-3" },
      h(ShoppingBag, { className: "text-2xl text-amber-400" }),
      h(
        "div",
        { className: "min-w-0" },
        h("h2", { id: TITLE_ID, className: "text-lg font-bold tracking-wide text-amber-100 sm:text-xl" }, "Shop & Inventory"),
        h("p", { className: "truncate text-sm text-stone-400" }, character.name || "Unnamed character"),
      ),
    ),
    h(
      "div",
      { className: "flex items-center gap-3" },
      h(
        "p",
        { className: "flex items-center gap-1.5 rounded-xl border border-yellow-700 bg-yellow-950/40 px-3 py-1.5 text-lg font-black tabular-nums text-yellow-200", "aria-label": "Coins in purse" },
        h(Coins, { className: "text-base" }),
        String(coinsOf(character)),
      ),
      h(
        "button",
        {
          type: "button",
          className: "rounded-lg p-2 text-2xl text-stone-400 hover:bg-stone-800 hover:text-stone-100",
          title: "Close",
          "aria-label": "Close shop and inventory",
          "data-dialog-close": "",
          onClick: () => onClose?.(),
        },
        h(X, null),
      ),
    ),
  );
}
