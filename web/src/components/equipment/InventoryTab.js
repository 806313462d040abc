// The inventory tab: the hands, every carried item with its actions, and the hand-made item form.
import { createElement as h } from "react";
import { ExternalLink, Plus, Swords } from "lucide-react";
import { itemEffectTextsOf } from "../../rules/items/itemEffects.js";
import { HAND_MADE_CATEGORIES, INVENTORY_TEXTS, sellPrice } from "../../rules/items/inventory.js";
import { quantityOf } from "../../rules/items/carried.js";
import { equippedEntryFor, isEquippable, isTwoHanded, wornShields } from "../../rules/items/equipping.js";
import { consumableKind } from "../../rules/items/consumables.js";
import { attackList, attackName, weaponCategoryLabel } from "../../rules/items/attacks.js";
import { isRecord, listOf } from "../../rules/core/records.js";
import { playerItemNotes } from "../../rules/character/pipeline.js";
import {
  ACTION, ACTION_DANGER, ACTION_PRIMARY, BADGE, BADGE_ON, FIELD, ROW, ROW_EQUIPPED, SECTION_TITLE, SMALL_FIELD,
} from "./ui.js";

export function inventoryTab(character, drafts, actions) {
  const items = listOf(character.inventory).filter((item) => isRecord(item) && item.id);
  return h(
    "div",
    { className: "space-y-5" },
    handsSection(character, actions),
    h(
      "section",
      { "aria-label": "Carried items" },
      h("h3", { className: SECTION_TITLE }, `Carried items (${items.length})`),
      items.length === 0
        ? h("p", { className: "rounded-xl border border-dashed border-stone-700 p-4 text-sm text-stone-400" }, INVENTORY_TEXTS.emptyPack)
        : h("ul", { className: "space-y-2" }, items.map((item) => itemRow(character, item, drafts, actions))),
    ),
    customItemForm(actions),
  );
}

function handsSection(character, actions) {
  const attacks = attackList(character);
  const main = attacks.find((attack) => attack.id === character.mainHandAttackId);
  const offOptions = [
    ...wornShields(character).map((shield) => ({ value: shield.token, label: `${shield.name} (shield)` })),
    ...attacks
      .filter((attack) => !isTwoHanded(attack) && attack.id !== character.mainHandAttackId)
      .map((attack) => ({ value: attack.id, label: `${attackName(attack)} (${weaponCategoryLabel(attack)})` })),
  ];
  const select = (label, value, options, onChange, disabled) =>
    h(
      "label",
      { className: "flex min-w-0 flex-1 flex-col gap-1 text-xs font-semibold uppercase tracking-wide text-stone-400" },
      label,
      h(
        "select",
        { className: FIELD, value: value || "", disabled, onChange: (event) => onChange(event.target.value) },
        h("option", { value: "" }, "Nothing"),
        options.map((option) => h("option", { key: option.value, value: option.value }, option.label)),
      ),
    );
  return h(
    "section",
    { className: "rounded-xl border border-stone-800 bg-stone-950/40 p-3", "aria-label": "Hands" },
    h(
      "div",
      { className: "mb-2 flex flex-wrap items-center justify-between gap-2" },
      h("h3", { className: SECTION_TITLE + " mb-0 flex items-center gap-1.5" }, h(Swords), "Hands"),
      actions.openVault
        ? h("button", { type: "button", className: ACTION, onClick: actions.openVault }, h(ExternalLink), "Open Vault")
        : null,
    ),
    h(
      "div",
      { className: "flex flex-col gap-3 sm:flex-row" },
      select(
        "Main hand",
        character.mainHandAttackId,
        attacks.map((attack) => ({ value: attack.id, label: `${attackName(attack)} (${weaponCategoryLabel(attack)})` })),
        actions.mainHand,
        false,
      ),
      select("Off hand", character.offHandAttackId, offOptions, actions.offHand, isTwoHanded(main)),
    ),
    isTwoHanded(main)
      ? h("p", { className: "mt-2 text-xs text-stone-400" }, INVENTORY_TEXTS.bothHands(attackName(main)))
      : null,
  );
}

function itemKind(item) {
  const type = item.treasureData?.itemType;
  return type && type !== item.category ? `${item.category || "Gear"} · ${type}` : item.category || "Gear";
}

function itemRow(character, item, drafts, actions) {
  const entry = equippedEntryFor(character, item.id);
  const quantity = quantityOf(item);
  const draft = drafts[item.id];
  const effects = itemEffectTextsOf(item);
  const price = sellPrice(item);
  const off = character.offHandAttackId;
  const held = !entry
    ? ""
    : off && (off === `shield:${entry.id}` || off === entry.attackId)
      ? "Off hand"
      : entry.attackId && character.mainHandAttackId === entry.attackId
        ? "Main hand"
        : "";
  return h(
    "li",
    { key: item.id, className: entry ? ROW_EQUIPPED : ROW, "data-item": item.name },
    h(
      "div",
      { className: "flex flex-wrap items-start justify-between gap-2" },
      h(
        "div",
        { className: "min-w-0 flex-1" },
        h(
          "div",
          { className: "flex flex-wrap items-center gap-1.5" },
          h("span", { className: "font-semibold text-stone-100" }, item.name),
          h("span", { className: BADGE }, itemKind(item)),
          entry ? h("span", { className: BADGE_ON }, "Equipped") : null,
          held ? h("span", { className: BADGE_ON }, held) : null,
          Number.isFinite(item.defenseValue) && item.defenseValue > 0 ? h("span", { className: BADGE }, `Defense ${item.defenseValue}`) : null,
        ),
        playerItemNotes(item) ? h("p", { className: "mt-1 whitespace-pre-line text-sm text-stone-400" }, playerItemNotes(item)) : null,
        effects.length > 0
          ? h("ul", { className: "mt-1 space-y-0.5 text-xs text-sky-200" }, effects.map((text, i) => h("li", { key: `e${i}` }, text)))
          : null,
        price > 0 ? h("p", { className: "mt-1 text-xs text-yellow-300/80" }, INVENTORY_TEXTS.sellsFor(price)) : null,
      ),
      h(
        "div",
        { className: "flex items-center gap-1.5" },
        h("span", { className: "text-xs text-stone-400" }, "Qty"),
        h("input", {
          type: "text",
          inputMode: "numeric",
          name: `quantity-${item.id}`,
          "aria-label": `Quantity of ${item.name}`,
          className: SMALL_FIELD,
          value: draft ?? String(quantity),
          onChange: (event) => actions.draft(item.id, event.target.value),
          onKeyDown: (event) => {
            if (event.key === "Enter") actions.commitQuantity(item);
          },
        }),
        draft !== undefined && draft !== String(quantity)
          ? h("button", { type: "button", className: ACTION_PRIMARY, onClick: () => actions.commitQuantity(item) }, "Set")
          : null,
      ),
    ),
    h(
      "div",
      { className: "mt-2 flex flex-wrap gap-1.5" },
      isEquippable(item)
        ? entry
          ? h("button", { type: "button", className: ACTION, onClick: () => actions.unequip(item) }, "Unequip")
          : h("button", { type: "button", className: ACTION_PRIMARY, onClick: () => actions.equip(item) }, "Equip")
        : null,
      consumableKind(item) ? h("button", { type: "button", className: ACTION_PRIMARY, onClick: () => actions.use(item) }, "Use") : null,
      item.isGadget
        ? h("span", { className: "text-xs text-stone-400" }, INVENTORY_TEXTS.gadget)
        : [
            price > 0 ? h("button", { key: "sell", type: "button", className: ACTION, onClick: () => actions.sell(item) }, "Sell") : null,
            h("button", { key: "vault", type: "button", className: ACTION, onClick: () => actions.toVault(item) }, "Move to Vault"),
            h("button", { key: "drop", type: "button", className: ACTION_DANGER, onClick: () => actions.drop(item) }, "Drop"),
          ],
    ),
  );
}

function customItemForm(actions) {
  const { form, setForm } = actions;
  if (!form.open) {
    return h(
      "button",
      { type: "button", className: ACTION, onClick: () => setForm({ open: true }) },
      h(Plus),
      "Add a hand-made item",
    );
  }
  const field = (key, label, extra = {}) =>
    h(
      "label",
      { className: "flex flex-col gap-1 text-xs font-semibold uppercase tracking-wide text-stone-400" },
      label,
      h("input", {
        type: "text",
        name: `custom-${key}`,
        className: FIELD,
        value: form[key],
        onChange: (event) => setForm({ [key]: event.target.value }),
        onKeyDown: (event) => {
          if (event.key === "Enter") actions.addCustom();
        },
        ...extra,
      }),
    );
  return h(
    "section",
    { className: "rounded-xl border border-stone-700 bg-stone-950/50 p-3", "aria-label": "Hand-made item" },
    h("h3", { className: SECTION_TITLE }, "Hand-made item"),
    h(
      "div",
      { className: "grid gap-3 sm:grid-cols-2" },
      field("name", "Name"),
      h("div", { className: "grid grid-cols-2 gap-3" }, field("quantity", "Quantity", { inputMode: "numeric" }), field("value", "Value (coins)", { inputMode: "numeric" })),
      field("notes", "Notes"),
      field("effect", "Effect while worn or wielded"),
      h(
        "label",
        { className: "flex flex-col gap-1 text-xs font-semibold uppercase tracking-wide text-stone-400" },
        "Kind",
        h(
          "select",
          { name: "custom-category", className: FIELD, value: form.category || "", onChange: (event) => setForm({ category: event.target.value }) },
          h("option", { value: "" }, "Decided by its name and notes"),
          HAND_MADE_CATEGORIES.map((category) => h("option", { key: category, value: category }, category)),
        ),
      ),
    ),
    h(
      "div",
      { className: "mt-3 flex justify-end gap-2" },
      h("button", { type: "button", className: ACTION, onClick: () => setForm({ open: false }) }, "Cancel"),
      h("button", { type: "button", className: ACTION_PRIMARY, onClick: actions.addCustom }, "Add item"),
    ),
  );
}
