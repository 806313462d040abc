// The searchable list of every condition, to apply one.
import { createElement as h } from "react";
import { Search } from "lucide-react";
import {
  CATEGORY_FILTERS,
  filterConditions,
  isConditionActive,
} from "../../rules/conditions/conditionRules.js";
import { CATEGORY_CHIP, FILTER_BUTTON, ROW_CLASSES, sectionTitle } from "./ui.js";

function endingHint(condition) {
  const parts = [];
  if (condition.testAttributeToEnd) parts.push(`${condition.testAttributeToEnd} test${condition.testDisadvantage ? " (DIS)" : ""}`);
  if (condition.canEndWithFocus) parts.push(`${condition.canEndWithFocus} Focus`);
  return parts.join(" · ");
}

export function conditionList(character, query, category, actions) {
  const conditions = filterConditions(query, category);
  return [
    sectionTitle("All conditions", h("span", { className: "text-xs text-stone-400" }, `${conditions.length} shown`)),
    h(
      "div",
      { className: "flex items-center gap-2 rounded-lg border border-stone-700 bg-stone-950 px-3" },
      h(Search, { className: "text-stone-400" }),
      h("input", {
        type: "search",
        name: "condition-search",
        value: query,
        placeholder: "Search conditions...",
        "aria-label": "Search conditions",
        "data-autofocus": "",
        className: "min-w-0 flex-1 bg-transparent py-2 text-sm text-stone-100 placeholder:text-stone-400 focus:outline-none",
        onChange: (event) => actions.setQuery(event.target.value),
      }),
    ),
    h(
      "div",
      { className: "flex flex-wrap gap-1.5", "data-category-filter": "" },
      CATEGORY_FILTERS.map((name) =>
        h(
          "button",
          {
            key: name,
            type: "button",
            className: name === category ? FILTER_BUTTON.on : FILTER_BUTTON.off,
            "aria-pressed": name === category ? "true" : "false",
            onClick: () => actions.setCategory(name),
          },
          name,
        ),
      ),
    ),
    conditions.length === 0
      ? h("p", { className: "text-sm text-stone-400" }, "No condition matches that search.")
      : h(
          "div",
          { className: "flex flex-col gap-2 md:min-h-0 md:flex-1 md:overflow-y-auto md:pr-1", "data-condition-list": "" },
          conditions.map((condition) => {
            const active = isConditionActive(character, condition.name);
            const hint = endingHint(condition);
            return h(
              "button",
              {
                key: condition.name,
                type: "button",
                className: active ? ROW_CLASSES.on : ROW_CLASSES.off,
                "aria-pressed": active ? "true" : "false",
                "data-condition": condition.name,
                title: active ? `Remove ${condition.name}` : `Apply ${condition.name}`,
                onClick: () => actions.toggle(condition.name),
              },
              h(
                "span",
                { className: "flex w-full flex-wrap items-center gap-2" },
                h("span", { className: active ? "text-sm font-bold text-amber-100" : "text-sm font-bold text-stone-100" }, condition.name),
                h("span", { className: CATEGORY_CHIP[condition.category] }, condition.category),
                hint ? h("span", { className: "text-[11px] text-stone-400" }, hint) : null,
                h("span", { className: active ? "ml-auto text-xs font-bold text-amber-300" : "ml-auto text-xs text-stone-400" }, active ? "Active" : "Apply"),
              ),
              // Two lines in the list; the whole text while the row is pointed at or focused.
              h("span", { className: "line-clamp-2 text-xs leading-snug text-stone-400 group-hover:line-clamp-none group-focus-visible:line-clamp-none" }, condition.description),
            );
          }),
        ),
  ];
}
