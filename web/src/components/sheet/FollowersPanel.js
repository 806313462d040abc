// The sheet's followers: a stat block for every follower in play and every creature the
// character can call, with "Summon" on the ones it does not have yet.
import { createElement as h } from "react";
import { Users } from "lucide-react";
import { getFollowerAndSummonableStatBlocks } from "../../rules/followers/statBlocks.js";
import { SUMMON_LABEL, isSummonable } from "../../rules/followers/summoning.js";
import { BUTTON, BUTTON_PRIMARY, CHIP, Panel } from "./ui.js";

function line(label, value) {
  if (value === null || value === undefined || value === "") return null;
  return h("p", { key: label, className: "text-sm text-stone-300" }, h("span", { className: "font-semibold text-stone-400" }, `${label}: `), value);
}

const joined = (list) => (list.length > 0 ? list.join(", ") : null);

function StatBlock({ block, onSummon }) {
  const summonable = isSummonable(block);
  return h(
    "li",
    { className: "rounded-xl border border-stone-800 bg-stone-950/50 p-3", "data-stat-block": block.id },
    h(
      "div",
      { className: "mb-1 flex flex-wrap items-start justify-between gap-2" },
      h(
        "div",
        { className: "min-w-0" },
        h("h3", { className: "font-bold text-stone-100" }, block.name),
        h("p", { className: "text-xs text-stone-400" }, block.source),
      ),
      summonable
        ? h("button", { type: "button", className: BUTTON_PRIMARY, title: `${SUMMON_LABEL} ${block.name}`, onClick: () => onSummon(block) }, SUMMON_LABEL)
        : h("span", { className: `${CHIP} border-emerald-700 text-emerald-300` }, "In play"),
    ),
    h(
      "div",
      { className: "mb-1 flex flex-wrap gap-1.5" },
      h("span", { className: `${CHIP} border-stone-700 text-stone-300` }, block.creatureType),
      h("span", { className: `${CHIP} border-stone-700 text-stone-300` }, `HP ${block.currentHp}/${block.maxHp}`),
      block.defense !== null ? h("span", { className: `${CHIP} border-stone-700 text-stone-300` }, `Defense ${block.defense}`) : null,
      block.isMount ? h("span", { className: `${CHIP} border-stone-700 text-stone-300` }, "Mount") : null,
    ),
    line("Attacks", block.attacks),
    line("Movement", block.movement),
    line("Senses", block.senses),
    line("Immune", joined(block.immunities)),
    line("Resistant", joined(block.resistances)),
    line("Vulnerable", joined(block.vulnerabilities)),
    line("Features", block.specialFeatures),
    line("Abilities", block.abilities),
  );
}

export function FollowersPanel({ character, onSummon, onOpenBestiary }) {
  const blocks = getFollowerAndSummonableStatBlocks(character);
  if (blocks.length === 0) return null;
  return h(
    Panel,
    {
      title: "Followers",
      icon: Users,
      actions: onOpenBestiary ? h("button", { type: "button", className: BUTTON, onClick: onOpenBestiary }, "Bestiary & Followers") : null,
    },
    h("ul", { className: "space-y-2" }, blocks.map((block) => h(StatBlock, { key: block.id, block, onSummon }))),
  );
}
