// The bestiary tab: search, filters, the count line and the creature cards. Only the cards near
// the screen are built; more follow as the player scrolls, so a keystroke in the search stays cheap.
import { createElement as h, useEffect, useState } from "react";
import { Search, UserPlus } from "lucide-react";
import {
  BESTIARY_FILTERS, BESTIARY_TEXTS, countLine, filterBestiary, monsterHp, recruitMonster,
} from "../../rules/followers/bestiary.js";
import { featureButtonText, featureRollLabel, featureTestRoll, featureUsedText, limitedFeatures } from "../../rules/followers/bestiaryFeatures.js";
import { COMMON_TYPE_IMMUNITIES } from "../../rules/followers/followerRecord.js";
import { sendRoll } from "../sheet/rollRoute.js";
import { BUTTON_PRIMARY } from "../sheet/ui.js";
import { BADGE, CARD, FEATURE_BUTTON, FILTER_OFF, FILTER_ON, FlashMessage, StatLine, useFlash } from "./ui.js";

export const CARD_BATCH = 6;
// Each step builds as many cards as are shown already, up to this many, so scrolling to the
// end of the table takes a handful of renders, none of them long.
export const MAX_CARD_STEP = 24;

/** How many cards show after the next step, of `total` matches. */
export const nextCardCount = (shown, total) => Math.min(total, shown + Math.min(Math.max(CARD_BATCH, shown), MAX_CARD_STEP));
const KIND_LABELS = { living: "Living", "non-living": "Non-living", undead: "Undead" };
const TYPE_IMMUNITY_LABELS = { undead: "Undead type immunities", "non-living": "Non-living type immunities" };

// Limited features per record, worked out once.
const featureCache = new WeakMap();
function featuresOf(monster) {
  let features = featureCache.get(monster);
  if (!features) {
    features = limitedFeatures(monster);
    featureCache.set(monster, features);
  }
  return features;
}

function MonsterCard({ monster, character, recruited, onRecruit, onUseFeature }) {
  const features = featuresOf(monster);
  const evenfall = monster.isEvenfall || monster.category === "Evenfall";
  return h(
    "article",
    { className: CARD, "data-monster": monster.id },
    h(
      "div",
      { className: "flex items-start justify-between gap-2" },
      h(
        "div",
        { className: "min-w-0" },
        h("h3", { className: "text-base font-bold text-amber-100" }, monster.name),
        h("p", { className: "text-xs text-stone-400" }, [KIND_LABELS[monster.type], monster.category !== KIND_LABELS[monster.type] ? monster.category : null, monster.size].filter(Boolean).join(" · ")),
      ),
      h("span", { className: "shrink-0 rounded-lg border border-red-900 bg-red-950/50 px-2 py-1 text-sm font-bold text-red-100" }, `${monsterHp(monster, character)} HP`),
    ),
    h(StatLine, { label: "Attacks", value: monster.attacks }),
    h(StatLine, { label: "Senses", value: monster.senses }),
    h(StatLine, { label: "Immunities", value: monster.immunities }),
    TYPE_IMMUNITY_LABELS[monster.type] ? h(StatLine, { label: TYPE_IMMUNITY_LABELS[monster.type], value: COMMON_TYPE_IMMUNITIES }) : null,
    h(StatLine, { label: "Resistances", value: monster.resistances }),
    h(StatLine, { label: "Vulnerabilities", value: monster.vulnerabilities }),
    h(StatLine, { label: "Traits", value: (monster.specialFeatures ?? []).join(" ") }),
    h(StatLine, { label: "Abilities", value: (monster.skills ?? []).join(" · ") }),
    features.length > 0
      ? h("div", { className: "flex flex-wrap gap-1.5" }, features.map((feature, index) =>
          h("button", { key: index, type: "button", className: FEATURE_BUTTON, onClick: () => onUseFeature(monster, feature) }, featureButtonText(feature))))
      : null,
    h(
      "div",
      { className: "flex flex-wrap gap-1.5" },
      evenfall ? h("span", { className: `${BADGE} border-violet-700 text-violet-200` }, "🔮 Evenfall") : null,
      monster.isMount ? h("span", { className: `${BADGE} border-sky-700 text-sky-200` }, "Mount") : null,
      monster.isFlying ? h("span", { className: `${BADGE} border-cyan-700 text-cyan-200` }, "Flying") : null,
      h("span", { className: `${BADGE} border-stone-700 text-stone-300` }, `Movement ${monster.spacesPerMovement ?? 6} spaces`),
    ),
    h("p", { className: "text-sm italic text-stone-400" }, monster.description),
    h(
      "div",
      { className: "mt-auto flex items-center justify-end gap-2 pt-1" },
      recruited ? h("span", { className: "text-sm font-semibold text-emerald-300", role: "status" }, BESTIARY_TEXTS.recruited) : null,
      h("button", { type: "button", className: BUTTON_PRIMARY, "aria-label": `Recruit Follower: ${monster.name}`, onClick: () => onRecruit(monster) }, h(UserPlus), "Recruit Follower"),
    ),
  );
}

export function BestiaryTab({ monsters, character, onUpdateCharacter, onTriggerExternalRoll, onAddRoll }) {
  const [search, setSearch] = useState("");
  const [filter, setFilter] = useState("all");
  // `shown` and the marker being watched live in the instance, not in state: a new visit (the
  // grid's node has left the page since the last render) starts again with the first cards.
  const [view] = useState(() => ({ shown: CARD_BATCH, grid: null, marker: null, observer: null }));
  const [, redraw] = useState(0);
  const setShown = (count) => {
    view.shown = count;
    redraw((n) => n + 1);
  };
  if (view.grid && !view.grid.isConnected) {
    view.grid = null;
    view.shown = CARD_BATCH;
  }
  const [recruitedId, setRecruitedId] = useState(null);
  const [flash, showFlash] = useFlash();
  const matches = filterBestiary(monsters, search, filter);
  const visible = matches.slice(0, view.shown);

  useEffect(() => {
    if (!recruitedId) return undefined;
    const timer = setTimeout(() => setRecruitedId(null), 2000);
    return () => clearTimeout(timer);
  }, [recruitedId]);

  // The next cards are built when the end of the list comes near the screen. After every render
  // the observer is bound to the marker node on the page now: a tab or view that comes back
  // draws a new marker, and an observer left on the old one would never fire again.
  view.total = matches.length;
  useEffect(() => {
    view.grid = globalThis.document.querySelector("[data-bestiary-grid]");
    const marker = globalThis.document.querySelector("[data-bestiary-more]");
    // Watched afresh after each step too: a marker still in sight reports again at once.
    if (marker === view.marker && view.watchedAt === view.shown) return;
    view.observer?.disconnect();
    view.observer = null;
    view.marker = marker;
    view.watchedAt = view.shown;
    if (!marker || typeof IntersectionObserver !== "function") return;
    view.observer = new IntersectionObserver((entries) => {
      if (view.marker === marker && entries.some((entry) => entry.isIntersecting)) setShown(nextCardCount(view.shown, view.total));
    }, { rootMargin: "300px 0px" });
    view.observer.observe(marker);
  });

  const recruit = (monster) => {
    onUpdateCharacter(recruitMonster(character, monster));
    setRecruitedId(monster.id);
  };
  const useFeature = (monster, feature) => {
    if (!feature.tn) {
      showFlash(featureUsedText(monster, feature), 3.5);
      return;
    }
    const label = featureRollLabel(monster, feature);
    sendRoll({ onTriggerExternalRoll }, {
      label,
      tab: "tn",
      tn: feature.tn,
      mode: "normal",
      action: () => onAddRoll?.(featureTestRoll(label, feature.tn)),
    });
  };

  return h(
    "div",
    { className: "flex flex-col gap-4" },
    h(
      "div",
      { className: "flex flex-col gap-3" },
      h(
        "label",
        { className: "relative block" },
        h("span", { className: "sr-only" }, "Search the bestiary"),
        h(Search, { className: "pointer-events-none absolute left-3 top-1/2 -translate-y-1/2 text-stone-500" }),
        h("input", {
          type: "search",
          "data-bestiary-search": "",
          className: "w-full rounded-xl border border-stone-700 bg-stone-950 py-2.5 pl-9 pr-3 text-sm text-stone-100 placeholder:text-stone-500 focus:border-amber-500 focus:outline-none",
          placeholder: "Search by name, description, category or trait…",
          value: search,
          onInput: (event) => {
            setSearch(event.target.value);
            setShown(CARD_BATCH);
          },
        }),
      ),
      h(
        "div",
        { className: "flex flex-wrap gap-1.5", role: "group", "aria-label": "Filter creatures" },
        BESTIARY_FILTERS.map((entry) =>
          h("button", {
            key: entry.id,
            type: "button",
            className: filter === entry.id ? FILTER_ON : FILTER_OFF,
            "aria-pressed": filter === entry.id ? "true" : "false",
            onClick: () => {
              setFilter(entry.id);
              setShown(CARD_BATCH);
            },
          }, entry.label)),
      ),
      h("p", { className: "text-sm text-stone-400", "data-bestiary-count": "", role: "status" }, countLine(matches.length, monsters.length)),
    ),
    h(FlashMessage, { flash }),
    h(
      "div",
      { className: "grid gap-4 md:grid-cols-2 xl:grid-cols-3", "data-bestiary-grid": "" },
      visible.map((monster) =>
        h(MonsterCard, { key: monster.id, monster, character, recruited: recruitedId === monster.id, onRecruit: recruit, onUseFeature: useFeature })),
    ),
    visible.length < matches.length ? h("div", { "data-bestiary-more": "", className: "h-8", "aria-hidden": "true" }) : null,
  );
}
