// Coins and social standing.
import { createElement as h } from "react";
import { Coins, Crown, ShoppingBag } from "lucide-react";
import { COIN_STEPS, MAX_SOCIAL_LEVEL, socialLevelOf, socialTitle } from "../../rules/sheet/resources.js";
import { BUTTON, BUTTON_SMALL, Panel } from "./ui.js";
import { RangeSlider } from "../shared/RangeSlider.js";

export function CoinsPanel({ coins, onAdjust, onOpenEquipment }) {
  return h(
    Panel,
    {
      title: "Coins",
      icon: Coins,
      actions: onOpenEquipment
        ? h("button", { type: "button", className: BUTTON, onClick: onOpenEquipment }, h(ShoppingBag, null), "Shop & Inventory")
        : null,
    },
    h(
      "div",
      { className: "flex flex-wrap items-center justify-between gap-3" },
      h("p", { className: "text-3xl font-black tabular-nums text-yellow-300", "aria-label": "Coins" }, String(coins)),
      h(
        "div",
        { className: "grid grid-cols-3 gap-1" },
        COIN_STEPS.map((step) =>
          h("button", { key: `add${step}`, type: "button", className: BUTTON_SMALL, onClick: () => onAdjust(step) }, `+${step}`),
        ),
        COIN_STEPS.map((step) =>
          h(
            "button",
            { key: `sub${step}`, type: "button", className: BUTTON_SMALL, disabled: coins <= 0, onClick: () => onAdjust(-step) },
            `−${step}`,
          ),
        ),
      ),
    ),
  );
}

export function SocialLevelPanel({ character, onChange }) {
  const level = socialLevelOf(character);
  return h(
    Panel,
    { title: "Social level", icon: Crown },
    h(
      "div",
      { className: "flex items-baseline justify-between gap-3" },
      h("p", { className: "text-3xl font-black tabular-nums text-stone-100" }, String(level)),
      h("p", { className: "text-right text-sm font-semibold text-amber-200" }, socialTitle(level)),
    ),
    h(RangeSlider, {
      name: "social-level",
      "aria-label": "Social level",
      min: 0,
      max: MAX_SOCIAL_LEVEL,
      value: level,
      className: "mt-3 h-2 w-full cursor-pointer accent-amber-500",
      onCommit: onChange,
    }),
  );
}
