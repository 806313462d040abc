// The sheet's header: who the character is, and the rests and screen openers.
import { createElement as h } from "react";
import { ArrowUpCircle, Award, BookOpen, Bot, FileText, Moon, Sun, User, Wrench } from "lucide-react";
import { VAELMOOR_CLASSES } from "../../data/classTable.js";
import { BUTTON, BUTTON_PRIMARY, Dialog } from "./ui.js";

const CLASS_ORDER = VAELMOOR_CLASSES.map((record) => record.name);

function classBadges(character) {
  const levels = character.classLevels && typeof character.classLevels === "object" ? character.classLevels : {};
  return CLASS_ORDER.filter((name) => Number(levels[name]) > 0).map((name) =>
    h(
      "span",
      {
        key: name,
        className: "rounded-md border border-stone-700 bg-stone-800/80 px-2 py-0.5 text-sm font-medium text-stone-200",
      },
      `${name} Lv.${levels[name]}`,
    ),
  );
}

/** The small dialog that edits the name or the player's name; the draft lives with the caller. */
export function IdentityEditDialog({ field, draft, message, onDraft, onSave, onClose }) {
  const title = field === "name" ? "Character name" : "Player name";
  return h(
    Dialog,
    {
      title,
      dialogKey: "name-editor",
      onClose,
      footer: [
        h("button", { key: "cancel", type: "button", className: BUTTON, onClick: onClose }, "Cancel"),
        h("button", { key: "save", type: "button", className: BUTTON_PRIMARY, onClick: onSave }, "Save"),
      ],
    },
    h("input", {
      type: "text",
      name: `edit-${field}`,
      "aria-label": title,
      value: draft,
      autoFocus: true,
      "data-autofocus": "",
      className:
        "w-full rounded-lg border border-stone-700 bg-stone-950 px-3 py-2 text-base text-stone-100 outline-none focus:border-amber-500",
      onChange: (event) => onDraft(event.target.value),
      onKeyDown: (event) => {
        if (event.key === "Enter") onSave();
      },
    }),
    message ? h("p", { role: "alert", className: "mt-2 text-sm text-red-300" }, message) : null,
  );
}

export function SheetHeader({
  character,
  onEditField,
  onShortRest,
  onLongRest,
  specializationCount,
  onOpenSpecialization,
  onOpenPrint,
  onOpenLevelUp,
  onOpenBackground,
  onOpenGadgets,
  onOpenMechling,
}) {
  const playerName = typeof character.playerName === "string" && character.playerName !== "" ? character.playerName : null;
  return h(
    "header",
    {
      className:
        "flex flex-col gap-4 rounded-2xl border border-stone-800 bg-gradient-to-br from-stone-900 to-stone-950 p-5 shadow-lg shadow-black/30 xl:flex-row xl:items-start xl:justify-between",
    },
    h(
      "div",
      { className: "min-w-0" },
      h(
        "button",
        {
          type: "button",
          title: "Click to edit the character's name",
          className: "block max-w-full truncate text-left text-3xl font-black tracking-tight text-amber-100 hover:text-amber-300",
          onClick: () => onEditField("name"),
        },
        h("span", { title: character.name || undefined }, character.name || "Nameless Adventurer"),
      ),
      h(
        "div",
        { className: "mt-2 flex flex-wrap items-center gap-2" },
        h(
          "span",
          { className: "rounded-md bg-amber-600 px-2 py-0.5 text-sm font-bold text-stone-950" },
          `Level ${character.totalLevel || 1}`,
        ),
        character.race
          ? h("span", { className: "text-sm font-semibold text-stone-300" }, character.race)
          : null,
        classBadges(character),
        character.specialization
          ? h(
              "span",
              {
                className:
                  "inline-flex items-center gap-1 rounded-md border border-violet-500/60 bg-violet-950/60 px-2 py-0.5 text-sm font-semibold text-violet-200",
              },
              h(Award, null),
              character.specialization,
            )
          : null,
      ),
      h(
        "button",
        {
          type: "button",
          title: "Click to edit the player's name",
          className: "mt-2 inline-flex max-w-full items-center gap-1.5 text-sm text-stone-400 hover:text-amber-300",
          onClick: () => onEditField("playerName"),
        },
        h(User, null),
        h("span", { className: "shrink-0" }, "Player: "),
        h("span", { className: playerName ? "min-w-0 truncate text-stone-200" : "italic text-stone-400", title: playerName ?? undefined }, playerName ?? "Click to set"),
      ),
    ),
    h(
      "div",
      { className: "flex flex-wrap gap-2 xl:max-w-xl xl:justify-end" },
      h("button", { type: "button", className: BUTTON, onClick: onShortRest }, h(Sun, null), "Short Rest (1h)"),
      h("button", { type: "button", className: BUTTON, onClick: onLongRest }, h(Moon, null), "Long Rest (8h)"),
      onOpenBackground
        ? h("button", { type: "button", className: BUTTON, onClick: onOpenBackground }, h(BookOpen, null), "Background")
        : null,
      onOpenGadgets ? h("button", { type: "button", className: BUTTON, onClick: onOpenGadgets }, h(Wrench, null), "Gadgets") : null,
      onOpenMechling ? h("button", { type: "button", className: BUTTON, onClick: onOpenMechling }, h(Bot, null), "Mechling") : null,
      specializationCount > 0
        ? h(
            "button",
            {
              type: "button",
              className:
                "inline-flex items-center justify-center gap-1.5 rounded-lg border border-violet-500 bg-violet-700 px-3 py-1.5 text-sm font-semibold text-white transition-colors hover:bg-violet-600",
              onClick: onOpenSpecialization,
            },
            h(Award, null),
            `Choose Specialization (${specializationCount})`,
          )
        : null,
      onOpenPrint
        ? h(
            "button",
            { type: "button", className: BUTTON, title: "Preview and Save the current character as PDF", onClick: onOpenPrint },
            h(FileText, null),
            "Save PDF",
          )
        : null,
      onOpenLevelUp
        ? h(
            "button",
            { type: "button", className: BUTTON_PRIMARY, onClick: onOpenLevelUp },
            h(ArrowUpCircle, null),
            "Level Up / Advancement",
          )
        : null,
    ),
  );
}
