package com.zorvik.demo;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Font;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.Rectangle;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;
import javax.imageio.ImageIO;

/**
 * The page with each found box outlined in its class's colour and labelled with its class name;
 * the title box is drawn thicker and its label marked with a star. The example draws this itself:
 * the library draws nothing.
 */
public final class ResultPicture {
  private ResultPicture() {}

  /** Each detection class's colour; other names are grey. */
  private static final Object[][] CLASS_COLOURS = {
    {"handwritten", 0x1F5FBF}, {"title", 0xD0312D}, {"table", 0x2E8B57}, {"formula", 0x8E44AD},
  };
  private static final int OTHER_COLOUR = 0x707070;
  private static final float LINE_STROKE = 1.5f;
  private static final float TITLE_STROKE = 5f;
  private static final int LABEL_SIZE = 13;
  // Marks the title box's label and the legend's line about it.
  private static final String TITLE_MARK = "\u2605";
  private static final int LABEL_GAP = 6;
  private static final int SWATCH = 14;
  private static final int LEGEND_LEFT = 48;
  private static final int LEGEND_FROM_FOOT = 56;

  static Color colour(String className) {
    for (Object[] c : CLASS_COLOURS) {
      if (c[0].equals(className)) return new Color((Integer) c[1]);
    }
    return new Color(OTHER_COLOUR);
  }

  /** A copy of the page with the boxes drawn on it. */
  public static BufferedImage draw(BufferedImage page, List<Box> boxes) {
    BufferedImage out =
        new BufferedImage(page.getWidth(), page.getHeight(), BufferedImage.TYPE_INT_RGB);
    Graphics2D g = out.createGraphics();
    g.drawImage(page, 0, 0, null);
    g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
    g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING,
        RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
    g.setFont(new Font(DemoPage.FONT, Font.BOLD, LABEL_SIZE));
    for (Box b : boxes) {
      g.setColor(colour(b.className));
      g.setStroke(new BasicStroke(b.title ? TITLE_STROKE : LINE_STROKE));
      g.draw(b.outline());
    }
    // Labels after every outline, so that no outline crosses a label: right of each box, where
    // the text ends, one below the other where boxes end alike (a title line has two).
    List<Rectangle> placed = new ArrayList<>();
    for (Box b : boxes) {
      label(g, b.title ? TITLE_MARK + " " + b.className : b.className, colour(b.className),
          b.bounds(), placed, out.getWidth());
    }
    legend(g, boxes, page.getHeight());
    g.dispose();
    return out;
  }

  /** A filled tag, white text on the class's colour, beside the box and clear of the others. */
  private static void label(Graphics2D g, String text, Color colour, Rectangle box,
      List<Rectangle> placed, int width) {
    FontMetrics m = g.getFontMetrics();
    Rectangle tag = new Rectangle(0, 0, m.stringWidth(text) + 6, m.getAscent() + m.getDescent());
    tag.x = Math.min(box.x + box.width + LABEL_GAP, width - tag.width);
    tag.y = Math.max(0, box.y + box.height / 2 - tag.height / 2);
    for (Rectangle other : placed) {
      if (other.intersects(tag)) tag.y = other.y + other.height + 2;
    }
    placed.add(tag);
    g.setColor(colour);
    g.fill(tag);
    g.setColor(Color.WHITE);
    g.drawString(text, tag.x + 3, tag.y + m.getAscent());
  }

  /** One swatch per class shown, and what the mark means, at the foot of the page. */
  private static void legend(Graphics2D g, List<Box> boxes, int height) {
    Set<String> names = new LinkedHashSet<>();
    boolean title = false;
    for (Box b : boxes) {
      names.add(b.className);
      title |= b.title;
    }
    FontMetrics m = g.getFontMetrics();
    int x = LEGEND_LEFT;
    int y = height - LEGEND_FROM_FOOT;
    g.setColor(Color.DARK_GRAY);
    String head = boxes.isEmpty() ? "The page requests found no box." : "Boxes found:";
    g.drawString(head, x, y + m.getAscent());
    x += m.stringWidth(head) + 12;
    for (String name : names) {
      g.setColor(colour(name));
      g.fillRect(x, y, SWATCH, m.getAscent());
      g.setColor(Color.DARK_GRAY);
      g.drawString(name, x + SWATCH + 4, y + m.getAscent());
      x += SWATCH + 4 + m.stringWidth(name) + 14;
    }
    if (title) {
      g.drawString(TITLE_MARK + " thick: the page's title box (the result's titlePosition)",
          LEGEND_LEFT, y + 2 * m.getHeight());
    }
  }

  /** Writes the picture as a PNG file, making its folder. */
  public static void write(BufferedImage picture, Path file) throws IOException {
    Path dir = file.toAbsolutePath().getParent();
    if (dir != null) Files.createDirectories(dir);
    ImageIO.write(picture, "png", file.toFile());
  }
}
