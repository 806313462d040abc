// The shop tab: the merchants' shelves by section, each ware with its price and what it does.
import { createElement as h } from "react";
import { SHOP_SECTIONS } from "../../data/equipment.js";
import { shopPrice } from "../../rules/items/inventory.js";
import { weaponCategoryLabel } from "../../rules/items/attacks.js";
import { ACTION_PRIMARY, BADGE, FIELD, ROW, SECTION_TITLE } from "./ui.js";
import { coinsText } from "../../rules/core/words.js";

function wareFacts(record) {
  const facts = [];
  if (record.attackData) {
    facts.push(`${record.attackData.attribute} · ${weaponCategoryLabel(record.attackData)}`);
    if (record.attackData.versatileTwoHanded) facts.push("Versatile");
  }
  if (Number.isFinite(record.defenseValue)) facts.push(`Defense ${record.defenseValue}`);
  if (record.shopD66) facts.push(`d66 ${record.shopD66}`);
  return facts;
}

function wareRow(record, actions) {
  return h(
    "li",
    { key: record.id, className: ROW + " flex flex-col gap-2 sm:flex-row sm:items-start sm:justify-between", "data-ware": record.name },
    h(
      "div",
      { className: "min-w-0 flex-1" },
      h(
        "div",
        { className: "flex flex-wrap items-center gap-1.5" },
        h("span", { className: "font-semibold text-stone-100" }, record.name),
        wareFacts(record).map((fact) => h("span", { key: fact, className: BADGE }, fact)),
      ),
      h("p", { className: "mt-1 text-sm text-stone-400" }, record.notes),
    ),
    h(
      "div",
      { className: "flex items-center justify-between gap-2 sm:justify-end" },
      h("span", { className: "text-sm font-bold tabular-nums text-yellow-300" }, coinsText(shopPrice(record))),
      h("button", { type: "button", className: ACTION_PRIMARY, onClick: () => actions.buy(record) }, "Buy"),
    ),
  );
}

export function shopTab(character, buyQuantity, actions) {
  return h(
    "div",
    { className: "space-y-5" },
    h(
      "label",
      { className: "flex max-w-xs flex-col gap-1 text-xs font-semibold uppercase tracking-wide text-stone-400" },
      "Quantity to buy",
      h("input", {
        type: "text",
        inputMode: "numeric",
        name: "buy-quantity",
        className: FIELD,
        value: buyQuantity,
        onChange: (event) => actions.setBuyQuantity(event.target.value),
      }),
    ),
    SHOP_SECTIONS.map((section) =>
      h(
        "section",
        { key: section.id, "aria-label": section.title },
        h("h3", { className: SECTION_TITLE }, section.title),
        h("ul", { className: "space-y-2" }, section.items.map((record) => wareRow(record, actions))),
      ),
    ),
  );
}
