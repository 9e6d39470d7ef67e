"""Reading the screenshots that the harnesses take (python3-pil)."""
from PIL import Image


def colours_above(path, count):
    """Whether the picture at path shows more than count distinct colours."""
    with Image.open(path) as picture:
        # getcolors gives None when there are more colours than it may list.
        return picture.convert("RGB").getcolors(maxcolors=count) is None


def rgb(path):
    """(width, height, the pixels as bytes R, G, B row by row) of a picture."""
    with Image.open(path) as picture:
        pixels = picture.convert("RGB")
        return pixels.width, pixels.height, pixels.tobytes()
